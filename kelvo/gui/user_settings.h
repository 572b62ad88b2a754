// The user's own state kept between runs: the recent-files list and the school's employer
// fields, nothing else (HKCU\Software\kelvo\kelvo on Windows, ~/.config/kelvo/kelvo.conf elsewhere).
#pragma once

#include <filesystem>
#include <vector>

#include "kelvo/case/model.h"

namespace kelvo::gui::window::user_settings {

std::vector<std::filesystem::path> recent();
void set_recent(const std::vector<std::filesystem::path>& files);
// The employer fields of the last case saved, as `employer_fields` gives them.
cases::model::Json employer();
void set_employer(const cases::model::Json& fields);

}  // namespace kelvo::gui::window::user_settings
