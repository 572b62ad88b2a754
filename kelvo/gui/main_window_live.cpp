// The live result: edits on the pages recalculate the result step after a short pause; the
// result as a document (PDF, print).
#include "kelvo/gui/main_window.h"

#include <QCheckBox>
#include <QStyle>

#include "kelvo/gui/print_support.h"
#include "kelvo/gui/result_document.h"
#include "kelvo/paths.h"

#if defined(KELVO_CAN_PRINT)
#include <QPrinter>
#endif

namespace kelvo::gui::window {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

void set_fault(QWidget* w, bool fault) {
    w->setProperty("fault", fault);
    w->style()->unpolish(w);
    w->style()->polish(w);
}

}  // namespace

void MainWindow::build_live() {
    recalc_timer_ = new QTimer(this);
    recalc_timer_->setSingleShot(true);
    recalc_timer_->setInterval(RECALC_PAUSE_MS);
    QObject::connect(recalc_timer_, &QTimer::timeout, this, [this] { refresh_result(); });
    pdf_action_ = new QAction(u("PDF로 저장…"), this);
    QObject::connect(pdf_action_, &QAction::triggered, this, [this] { on_save_pdf(); });
    std::vector<QAction*> actions{pdf_action_};
#if defined(KELVO_CAN_PRINT)
    print_action_ = new QAction(u("인쇄…"), this);
    QObject::connect(print_action_, &QAction::triggered, this, [this] { on_print(); });
    actions.push_back(print_action_);
#endif
    pages_.result->add_actions(actions);
    // The result step shown is the result of the pages: a waiting edit is taken at once.
    QObject::connect(steps_, &QStackedWidget::currentChanged, this, [this](int k) {
        if (steps_->widget(k) == pages_.result) settle();
    });
    watch_edits();
}

// Typed, pasted, picked and ticked values, and calendar rows added or removed, are edits;
// values the window puts on the pages itself are not.
void MainWindow::watch_edits() {
    for (auto* page : field_pages())
        for (const auto& [key, var] : page->vars) {
            QWidget* w = var->widget();
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                QObject::connect(edit, &QLineEdit::textEdited, this, [this] { on_edited(); });
            else if (auto* box = qobject_cast<QComboBox*>(w))
                QObject::connect(box, &QComboBox::activated, this, [this] { on_edited(); });
            else if (auto* check = qobject_cast<QCheckBox*>(w))
                QObject::connect(check, &QCheckBox::clicked, this, [this] { on_edited(); });
        }
}

void MainWindow::on_edited() {
    controller_.edited();
    recalc_timer_->start();
    update_title();
}

void MainWindow::settle() {
    if (recalc_timer_ && recalc_timer_->isActive()) refresh_result();
}

void MainWindow::refresh_result() {
    recalc_timer_->stop();
    show_live(controller_.refresh(page_raw()));
}

void MainWindow::show_live(const Outcome& o) {
    if (!o.live) return;
    pages_.result->show_result(*o.live);
    mark_field(*o.live);
    if (o.status) set_status(*o.status);
}

// The field that does not convert gets a red border and the message as its tooltip; the
// focus and the text cursor stay where the user is typing.
void MainWindow::mark_field(const LiveResult& live) {
    widgets::VarPtr now = live.fault_field ? field(*live.fault_field) : nullptr;
    if (marked_field_ && marked_field_ != now) {
        set_fault(marked_field_->widget(), false);
        marked_field_->widget()->setToolTip(marked_tooltip_);
        marked_field_.reset();
    }
    if (!now) return;
    if (marked_field_ != now) {
        marked_tooltip_ = now->widget()->toolTip();
        set_fault(now->widget(), true);
        marked_field_ = now;
    }
    now->widget()->setToolTip(qs(live.headline));
}

QString MainWindow::report_font_family() const { return report_family(); }

std::optional<LiveResult> MainWindow::document_result(const char* title) {
    settle();
    const Outcome begun = controller_.begin_result_document(page_raw(), title);
    if (!present(begun)) return std::nullopt;
    return controller_.live();
}

void MainWindow::on_save_pdf() {
    const char* title = "PDF로 저장";
    const auto live = document_result(title);
    if (!live) return;
    auto chosen = dialogs_->save_file(this, u(title), u("PDF 문서 (*.pdf)"), ".pdf",
                                      qs(controller_.proposed_result_document(*live)));
    if (!chosen) return;
    const auto target = to_path(*chosen);
    try {
        write_pdf(*live, {font_family_, report_font_family()}, target);
    } catch (const std::exception& e) {
        dialogs_->error(this, u("PDF 저장 실패"), qs(e.what()));
        return;
    }
    set_status({"PDF로 저장했습니다: " + path_text(target.filename()), Severity::ok});
}

void MainWindow::on_print() {
#if defined(KELVO_CAN_PRINT)
    const auto live = document_result("인쇄");
    if (!live) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(qs(controller_.proposed_result_document(*live)));
    if (!dialogs_->choose_printer(this, printer)) return;
    paint_document(*live, {font_family_, report_font_family()}, printer);
    set_status({"인쇄를 보냈습니다: " + live->heading.name, Severity::ok});
#endif
}

}  // namespace kelvo::gui::window
