// Opens the system's print dialog through Qt's print support, for the Windows checks under
// Wine (a screenshot is taken while it is open): `kelvo_print_dialog` prints the printers Qt
// finds, one per line, then shows the dialog until it is closed or the process is ended.
#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::printf("printers: %d\n", static_cast<int>(QPrinterInfo::availablePrinterNames().size()));
    for (const QString& name : QPrinterInfo::availablePrinterNames()) std::printf("%s\n", name.toUtf8().constData());
    std::fflush(stdout);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer);
    return dialog.exec() == QDialog::Accepted ? 0 : 1;
}
