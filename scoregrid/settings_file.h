#pragma once
// The program's settings and their file: one value per line in a fixed order (booleans "TRUE" /
// "FALSE", integers in decimal), textOffset on its own line only where the profile has one.
#include <map>
#include <string>
#include <vector>

#include "scoregrid/profile.h"

namespace scoregrid {

// All FALSE and 0 until the settings file is read.
struct Settings {
    bool saveOnAppClose = false;
    bool loadOnStartup = false;
    int pairColWidth = 0;
    int rowHeight = 0;
    int col0Width = 0;
    int col1Width = 0;
    int textOffset = 0;
    bool checkForUpdates = false;

    bool operator==(const Settings &) const = default;
};

// Which setting a line of the file holds.
enum class Setting {
    SaveOnAppClose,
    LoadOnStartup,
    PairColWidth,
    RowHeight,
    Col0Width,
    Col1Width,
    TextOffset,
    CheckForUpdates
};

// The file's own lines for the settings after a bad one, which the read did not reach: they are
// written back as they were, until the user changes that setting.
using KeptLines = std::map<Setting, std::string>;

// Geometry values (sizes and the text offset) are kept within +/- kMaxGeometry pixels: read from
// a file and changed by the buttons, so no size sum can overflow. Below zero shows as nothing.
inline constexpr int kMaxGeometry = 10000;
int clamp_geometry(long long value);

// The lines of the settings file, in order; a kept line stands in for its setting's value.
std::vector<std::string> settings_lines(const Profile &profile, const Settings &settings,
                                        const KeptLines &kept = {});

// Reads lines in order, storing each value as soon as it is converted; stops with the conversion's
// error at the first bad line (a missing line reads as the empty text). Lines after the last setting
// are not read.
void read_settings_lines(const Profile &profile, const std::vector<std::string> &lines, Settings &settings);

// Reads the settings file; throws textfile::Error (a missing file, a bad line) after storing the
// lines before the failure.
void load_settings(const Profile &profile, Settings &settings, const std::string &path);
// Writes the settings file safely. Throws textfile::FileError.
void save_settings(const Profile &profile, const Settings &settings, const std::string &path,
                   const KeptLines &kept = {});

// The start-up form of load_settings: never throws. When the file cannot be read or a line is bad,
// the values read so far stay, every later setting takes its reset value (the update check: on, as
// shipped), and the error's message is returned; "" when all went well. After a bad line, the lines
// after it go into `kept` (when given) as they stand in the file.
std::string load_settings_or_defaults(const Profile &profile, Settings &settings, const std::string &path,
                                      KeptLines *kept = nullptr);

// The geometry and start-up options that "Reset to default" puts back; checkForUpdates stays.
void reset_settings(const Profile &profile, Settings &settings);

} // namespace scoregrid
