// Stands in for a test in a build without tests (BUILD_TESTING=OFF); nothing builds it.
#error "this build has no tests: configure with -DBUILD_TESTING=ON (the release preset) to build them"
