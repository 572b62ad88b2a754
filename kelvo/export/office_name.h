// The education office the documents name. The forms were written for one office's
// standard; a case is written under the standard in use, whose office may be another.
#pragma once

#include <string>
#include <string_view>

#include <libxml/tree.h>

namespace kelvo::exports::office_name {

// The office the forms' own texts name.
inline constexpr std::string_view FORMS_OFFICE = "솔내도교육청";

// The office of the standard in use; FORMS_OFFICE when the standard names none.
std::string in_use();

// Every text span beneath `root` that names FORMS_OFFICE names the office in use instead;
// the paragraphs so changed drop their line layout. Call before the case's own texts go in,
// which are never renamed.
void rename_in(xmlNodePtr root);

}  // namespace kelvo::exports::office_name
