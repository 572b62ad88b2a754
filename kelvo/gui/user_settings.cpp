/*
 * Reads and writes the few values kept between runs through QSettings. Each function opens its own
 * store, and changes are written out at the latest when that object is destroyed. The employer
 * fields sit in a group of their own, apart from the recent files.
 */
#include "kelvo/gui/user_settings.h"

#include <QSettings>
#include <QStringList>

#include "kelvo/gui/case_controller.h"
#include "kelvo/gui/helpers.h"

namespace kelvo::gui::window::user_settings {

namespace {

constexpr const char* RECENT_KEY = "recent_files";
constexpr const char* EMPLOYER_GROUP = "employer";

// The format is the default one (the registry on Windows), which tests point elsewhere.
QSettings store() { return QSettings(QSettings::defaultFormat(), QSettings::UserScope, "kelvo", "kelvo"); }

}  // namespace

std::vector<std::filesystem::path> recent() {
    std::vector<std::filesystem::path> out;
    for (const QString& f : store().value(RECENT_KEY).toStringList()) out.push_back(to_path(f));
    return out;
}

void set_recent(const std::vector<std::filesystem::path>& files) {
    QStringList list;
    for (const auto& f : files) list << from_path(f);
    QSettings s = store();
    // An empty list removes the key, and recent reads a missing key as an empty list.
    if (list.isEmpty()) s.remove(RECENT_KEY);
    else s.setValue(RECENT_KEY, list);
}

cases::model::Json employer() {
    QSettings s = store();
    s.beginGroup(EMPLOYER_GROUP);
    cases::model::Json out = cases::model::Json::object();
    // A key that is not stored is left out of the object, not given as empty text.
    for (const char* key : EMPLOYER_KEYS)
        if (s.contains(key)) out[key] = us(s.value(key).toString());
    return out;
}

void set_employer(const cases::model::Json& fields) {
    QSettings s = store();
    s.beginGroup(EMPLOYER_GROUP);
    const cases::model::Json school = employer_fields(fields);
    // Only the keys that employer_fields returns are written; other stored keys keep their old
    // value. Each value must be a string.
    for (const auto& [key, value] : school.items()) s.setValue(qs(key), qs(value.get<std::string>()));
}

}  // namespace kelvo::gui::window::user_settings
