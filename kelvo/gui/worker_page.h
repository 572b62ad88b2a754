// Step page: the worker's personal and hiring details.
#pragma once

#include "kelvo/gui/field_page.h"

namespace kelvo::gui::window {

class WorkerPage : public FieldPage {
public:
    explicit WorkerPage(QWidget* parent) : FieldPage(parent, fields::Step::worker) { build(); }
};

}  // namespace kelvo::gui::window
