// Runs a program (the arguments name it and what it gets) as its child and, once the child has
// ended, writes "peak_kib <n>" to standard output: the child's own peak resident size. A program
// started straight from a big process reports that process's peak instead (the kernel carries it
// into the new program at exec), so the benchmarks start programs through this small one.
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv) {
    if (argc < 2)
        return 2;
    const pid_t pid = ::fork();
    if (pid < 0)
        return 2;
    if (pid == 0) {
        ::execv(argv[1], argv + 1);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid)
        return 2;
    std::printf("peak_kib %ld\n", usage.ru_maxrss);
    std::fflush(stdout);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
