/*
 * Converts the settings to and from the lines of their file. One ordered list of fields, made for
 * the profile, drives both directions, so a value's place in the list is its line number. Reading
 * stores values one by one and counts them; after a failure that count separates the values read
 * from those that take fallbacks. Lines beyond the bad one can be kept as text, and settings_lines
 * puts them back in their places when saving.
 */
#include "scoregrid/settings_file.h"

#include <algorithm>

#include "textfile/error_text.h"
#include "textfile/textfile.h"

namespace scoregrid {

namespace {

// One line of the settings file: either a boolean or an integer member.
struct Field {
    // The key under which this line is found among the kept lines.
    Setting id;
    // Exactly one of the two pointers is set in each entry. The code tests flag and otherwise uses
    // number unchecked, so an entry with neither would dereference a null member pointer.
    bool Settings::*flag = nullptr;
    int Settings::*number = nullptr;
};

std::vector<Field> fields(const Profile &profile) {
    std::vector<Field> f = {
        {Setting::SaveOnAppClose, &Settings::saveOnAppClose, nullptr},
        {Setting::LoadOnStartup, &Settings::loadOnStartup, nullptr},
        {Setting::PairColWidth, nullptr, &Settings::pairColWidth},
        {Setting::RowHeight, nullptr, &Settings::rowHeight},
        {Setting::Col0Width, nullptr, &Settings::col0Width},
        {Setting::Col1Width, nullptr, &Settings::col1Width},
    };
    // The optional line sits before the update check, which is therefore at index 7 with a text
    // offset and at index 6 without. Existing files depend on this order.
    if (profile.hasTextOffset)
        f.push_back({Setting::TextOffset, nullptr, &Settings::textOffset});
    f.push_back({Setting::CheckForUpdates, &Settings::checkForUpdates, nullptr});
    return f;
}

// What a setting the file did not give takes: its reset value, and update checks on, as shipped.
Settings fallback_settings(const Profile &profile) {
    Settings s;
    reset_settings(profile, s);
    // reset_settings leaves this flag alone, so it would stay at the false of a new Settings.
    s.checkForUpdates = true;
    return s;
}

// Converts and stores line after line; `stored` counts the settings stored so far, also when a
// conversion throws.
void read_fields(const std::vector<Field> &all, const std::vector<std::string> &lines, Settings &settings,
                 std::size_t &stored) {
    // The count rises only after a value is stored. If the third line is bad, stored is 2 when the
    // error leaves, and the first two settings hold their new values.
    for (; stored < all.size(); ++stored) {
        const std::string line = stored < lines.size() ? lines[stored] : std::string();
        if (all[stored].flag)
            settings.*all[stored].flag = textfile::str_to_bool(line);
        else
            settings.*all[stored].number = clamp_geometry(textfile::str_to_int(line));
    }
}

} // namespace

int clamp_geometry(long long value) {
    // The limits are applied before narrowing to int, so 12000 becomes 10000 and -12000 becomes
    // -10000.
    return static_cast<int>(std::clamp<long long>(value, -kMaxGeometry, kMaxGeometry));
}

std::vector<std::string> settings_lines(const Profile &profile, const Settings &settings,
                                        const KeptLines &kept) {
    std::vector<std::string> lines;
    for (const Field &f : fields(profile)) {
        // A kept line takes the place of the value, not an extra line, so the lines after it do
        // not shift.
        if (auto line = kept.find(f.id); line != kept.end())
            lines.push_back(line->second);
        else
            lines.push_back(f.flag ? textfile::bool_to_str(settings.*f.flag)
                                   : std::to_string(settings.*f.number));
    }
    return lines;
}

void read_settings_lines(const Profile &profile, const std::vector<std::string> &lines, Settings &settings) {
    std::size_t stored = 0;
    read_fields(fields(profile), lines, settings, stored);
}

void load_settings(const Profile &profile, Settings &settings, const std::string &path) {
    read_settings_lines(profile, textfile::read_lines(path), settings);
}

void save_settings(const Profile &profile, const Settings &settings, const std::string &path,
                   const KeptLines &kept) {
    textfile::write_lines(path, settings_lines(profile, settings, kept));
}

std::string load_settings_or_defaults(const Profile &profile, Settings &settings, const std::string &path,
                                      KeptLines *kept) {
    const std::vector<Field> all = fields(profile);
    std::size_t stored = 0;
    std::vector<std::string> lines;
    try {
        lines = textfile::read_lines(path);
        read_fields(all, lines, settings, stored);
        return {};
    } catch (const std::exception &e) {
        // The bad line itself is not kept. With eight settings and a bad fourth line, stored is 3:
        // indexes 4 to 7 are kept as text, while 3 to 7 take fallback values below. If reading the
        // file failed, lines is empty and nothing is kept.
        if (kept)
            for (std::size_t i = stored + 1; i < all.size() && i < lines.size(); ++i)
                (*kept)[all[i].id] = lines[i];
        const Settings fallback = fallback_settings(profile);
        for (std::size_t i = stored; i < all.size(); ++i) {
            if (all[i].flag)
                settings.*all[i].flag = fallback.*all[i].flag;
            else
                settings.*all[i].number = fallback.*all[i].number;
        }
        return textfile::error_text(e);
    }
}

// Changes only the values; kept lines are the caller's to drop.
void reset_settings(const Profile &profile, Settings &settings) {
    settings.pairColWidth = profile.reset.pairColWidth;
    settings.rowHeight = profile.reset.rowHeight;
    settings.col0Width = profile.reset.col0Width;
    settings.col1Width = profile.reset.col1Width;
    settings.saveOnAppClose = true;
    settings.textOffset = 0;
    settings.loadOnStartup = true;
}

} // namespace scoregrid
