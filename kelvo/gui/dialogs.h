// The dialogs of the window: one small seam so that tests and tools can answer them.
#pragma once

#include <optional>

#include <QString>
#include <QWidget>

#include "kelvo/gui/print_support.h"

#if defined(KELVO_CAN_PRINT)
class QPrinter;
#endif

namespace kelvo::gui::window {

enum class SaveChoice { save, discard, cancel };
enum class RecoveryChoice { restore, remove, later };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual std::optional<QString> open_file(QWidget* parent, const QString& title, const QString& filter);
    virtual std::optional<QString> save_file(QWidget* parent, const QString& title, const QString& filter,
                                             const QString& default_suffix, const QString& proposed);
    virtual std::optional<QString> choose_folder(QWidget* parent, const QString& title);
    virtual void error(QWidget* parent, const QString& title, const QString& message);
    virtual void info(QWidget* parent, const QString& title, const QString& message);
    virtual void warning(QWidget* parent, const QString& title, const QString& message);
    // "저장" / "저장 안 함" / "취소"; closing the box cancels.
    virtual SaveChoice ask_save(QWidget* parent, const QString& title, const QString& message);
    // `accept` or "취소"; closing the box cancels.
    virtual bool confirm(QWidget* parent, const QString& title, const QString& message, const QString& accept);
    // "복구" / "삭제" / "나중에"; closing the box is "나중에".
    virtual RecoveryChoice ask_recovery(QWidget* parent, const QString& title, const QString& message);
    // Shows a folder in the system's file manager.
    virtual void show_folder(const QString& folder);
#if defined(KELVO_CAN_PRINT)
    // The system's print dialog for `printer`; false when cancelled.
    virtual bool choose_printer(QWidget* parent, QPrinter& printer);
#endif
};

}  // namespace kelvo::gui::window
