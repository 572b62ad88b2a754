// Step page: the worker being substituted and the leave.
#pragma once

#include "kelvo/gui/field_page.h"

namespace kelvo::gui::window {

class SubstitutePage : public FieldPage {
public:
    explicit SubstitutePage(QWidget* parent) : FieldPage(parent, fields::Step::substitute) { build(); }
};

}  // namespace kelvo::gui::window
