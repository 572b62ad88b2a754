// Step page: the contract's period, working hours, pay account and signing.
#pragma once

#include "kelvo/gui/field_page.h"

namespace kelvo::gui::window {

class ContractPage : public FieldPage {
public:
    explicit ContractPage(QWidget* parent) : FieldPage(parent, fields::Step::contract) { build(); }
};

}  // namespace kelvo::gui::window
