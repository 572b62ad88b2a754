// Step page: the wage standard's choices, the data for filling the monthly amounts, and the
// monthly amount of every allowance.
#pragma once

#include <string>

#include "kelvo/gui/field_page.h"

namespace kelvo::gui::window {

class WagePage : public FieldPage {
public:
    // Command name: fields::AUTOFILL.
    WagePage(QWidget* parent, PageCommand command) : FieldPage(parent, fields::Step::wage, std::move(command)) {
        build();
    }
    // The amount field of an allowance, or nullptr.
    widgets::VarPtr amount(const std::string& allowance) const {
        return field(std::string(fields::AMOUNT_PREFIX) + allowance);
    }
};

}  // namespace kelvo::gui::window
