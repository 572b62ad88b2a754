#include "kelvo/gui/dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>
#include <QMessageBox>
#include <QPushButton>

#if defined(KELVO_CAN_PRINT)
#include <QPrintDialog>
#include <QPrinter>
#endif

namespace kelvo::gui::window {

std::optional<QString> Dialogs::open_file(QWidget* parent, const QString& title, const QString& filter) {
    QString f = QFileDialog::getOpenFileName(parent, title, QString(), filter);
    if (f.isEmpty()) return std::nullopt;
    return f;
}

std::optional<QString> Dialogs::save_file(QWidget* parent, const QString& title, const QString& filter,
                                          const QString& default_suffix, const QString& proposed) {
    QFileDialog d(parent, title, QString(), filter);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(default_suffix.startsWith('.') ? default_suffix.mid(1) : default_suffix);
    d.selectFile(proposed);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return d.selectedFiles().first();
}

std::optional<QString> Dialogs::choose_folder(QWidget* parent, const QString& title) {
    QString f = QFileDialog::getExistingDirectory(parent, title);
    if (f.isEmpty()) return std::nullopt;
    return f;
}

namespace {

// Qt ships its buttons' texts in English: every box names its buttons itself.
void show_box(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& message) {
    QMessageBox box(icon, title, message, QMessageBox::NoButton, parent);
    box.setDefaultButton(box.addButton(QString::fromUtf8("확인"), QMessageBox::AcceptRole));
    box.exec();
}

}  // namespace

void Dialogs::error(QWidget* parent, const QString& title, const QString& message) {
    show_box(parent, QMessageBox::Critical, title, message);
}

void Dialogs::info(QWidget* parent, const QString& title, const QString& message) {
    show_box(parent, QMessageBox::Information, title, message);
}

void Dialogs::warning(QWidget* parent, const QString& title, const QString& message) {
    show_box(parent, QMessageBox::Warning, title, message);
}

SaveChoice Dialogs::ask_save(QWidget* parent, const QString& title, const QString& message) {
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(QString::fromUtf8("저장"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QString::fromUtf8("저장 안 함"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QString::fromUtf8("취소"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return SaveChoice::save;
    if (box.clickedButton() == discard) return SaveChoice::discard;
    return SaveChoice::cancel;
}

bool Dialogs::confirm(QWidget* parent, const QString& title, const QString& message, const QString& accept) {
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(accept, QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QString::fromUtf8("취소"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);  // replacing files is never the default
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == yes;
}

RecoveryChoice Dialogs::ask_recovery(QWidget* parent, const QString& title, const QString& message) {
    QMessageBox box(QMessageBox::Question, title, message, QMessageBox::NoButton, parent);
    QPushButton* restore = box.addButton(QString::fromUtf8("복구"), QMessageBox::AcceptRole);
    QPushButton* remove = box.addButton(QString::fromUtf8("삭제"), QMessageBox::DestructiveRole);
    QPushButton* later = box.addButton(QString::fromUtf8("나중에"), QMessageBox::RejectRole);
    box.setDefaultButton(restore);
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == restore) return RecoveryChoice::restore;
    if (box.clickedButton() == remove) return RecoveryChoice::remove;
    return RecoveryChoice::later;
}

void Dialogs::show_folder(const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }

#if defined(KELVO_CAN_PRINT)
bool Dialogs::choose_printer(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QString::fromUtf8("인쇄"));
    return dialog.exec() == QDialog::Accepted;
}
#endif

}  // namespace kelvo::gui::window
