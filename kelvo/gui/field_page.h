// An input page built from its rows of the page table, its fields bound to case-file members
// by key: the page loads page values into its fields and collects them back.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "kelvo/gui/case_controller.h"
#include "kelvo/gui/page_fields.h"
#include "kelvo/gui/widgets.h"

namespace kelvo::gui::window {

// Runs a page's command button by the name the page table gives it.
using PageCommand = std::function<void(std::string_view)>;

class FieldPage : public widgets::Form {
public:
    FieldPage(QWidget* parent, fields::Step step, PageCommand command = {});

    fields::Step step() const { return step_; }
    // The field bound to `key`, or nullptr.
    widgets::VarPtr field(const std::string& key) const;
    // Puts the members `values` holds on the page (see Outcome::pages).
    virtual void load(const Json& values);
    // Adds the page's values to `raw`.
    virtual void collect(Json& raw) const;

protected:
    // Builds the page from its rows; called by each page's constructor.
    void build();
    // A row the page draws itself.
    virtual void custom(std::string_view) {}
    void run(std::string_view command) const {
        if (command_) command_(command);
    }

private:
    fields::Step step_;
    PageCommand command_;
};

}  // namespace kelvo::gui::window
