/*
 * Turns a step's table rows into widgets and moves values between those widgets and JSON. build()
 * creates the fields, after which load() and collect() walk the same keyed list, so a new row
 * needs no code of its own here. Keys with the amount prefix live in the nested "amounts" object,
 * under the key without its prefix; other keys are top-level members.
 */
#include "kelvo/gui/field_page.h"

#include "kelvo/gui/helpers.h"

namespace kelvo::gui::window {

namespace {

// The length is passed along because a string_view need not end in a null character.
QStringList texts(const std::vector<std::string_view>& values) {
    QStringList out;
    for (auto v : values) out << QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
    return out;
}

bool is_amount(const std::string& key) { return key.rfind(fields::AMOUNT_PREFIX, 0) == 0; }

}  // namespace

// Does not call build(): during this constructor a virtual call to custom() would not reach a
// derived page's override.
FieldPage::FieldPage(QWidget* parent, fields::Step step, PageCommand command)
    : widgets::Form(parent), step_(step), command_(std::move(command)) {}

void FieldPage::build() {
    using fields::RowKind;
    for (const fields::Row& r : fields::rows(step_)) {
        const QString label = qs(r.label), note = qs(r.note);
        switch (r.kind) {
            case RowKind::section: section(label); break;
            case RowKind::text: entry(r.key, label, note, r.width); break;
            case RowKind::number: number(r.key, label, note, r.width); break;
            case RowKind::money: money(r.key, label, note, r.width); break;
            case RowKind::date: date(r.key, label, note, r.width, false); break;
            case RowKind::dates: date(r.key, label, note, r.width, true); break;
            case RowKind::choice: combo(r.key, label, texts(r.choices), note, r.width); break;
            case RowKind::check: checkbox(r.key, label, note); break;
            case RowKind::note: note_row(label); break;
            // The key is copied into the handler, which runs long after the loop's row reference
            // is gone.
            case RowKind::button: button(label, [this, key = r.key] { run(key); }); break;
            case RowKind::custom: custom(r.key); break;
        }
    }
}

widgets::VarPtr FieldPage::field(const std::string& key) const {
    for (const auto& [k, v] : vars)
        if (k == key) return v;
    return nullptr;
}

// A missing plain member leaves its field untouched, but an amount missing from an existing
// "amounts" object is set to "0". Without such an object the amounts stay as they are.
void FieldPage::load(const Json& values) {
    const auto amounts = values.find("amounts");
    for (const auto& [key, var] : vars) {
        if (is_amount(key)) {
            if (amounts == values.end() || !amounts->is_object()) continue;
            var->set_text(qs(amounts->value(key.substr(fields::AMOUNT_PREFIX.size()), std::string("0"))));
            continue;
        }
        auto it = values.find(key);
        if (it == values.end()) continue;
        // Values of the wrong type are not converted: a checkbox given "true" as text is
        // unchecked, and a text field given the number 5 is emptied.
        if (var->is_bool())
            var->set_checked(it->is_boolean() && it->get<bool>());
        else
            var->set_text(it->is_string() ? qs(it->get<std::string>()) : QString());
    }
}

// Writes only this page's keys and leaves other members of raw alone, so several pages can fill
// one object in turn.
void FieldPage::collect(Json& raw) const {
    for (const auto& [key, var] : vars) {
        if (is_amount(key))
            raw["amounts"][key.substr(fields::AMOUNT_PREFIX.size())] = us(var->text());
        else
            raw[key] = var->is_bool() ? Json(var->checked()) : Json(us(var->text()));
    }
}

}  // namespace kelvo::gui::window
