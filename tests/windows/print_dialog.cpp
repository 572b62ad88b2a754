// Opens a print dialog through Qt's print support, for the Windows checks under Wine (a
// screenshot is taken while it is open): `kelvo_print_dialog` prints the printers Qt finds,
// then shows the system's print dialog, or, where no printer is installed (Wine without a
// print server), Qt's print preview of a sample page, with Qt's Korean texts loaded from
// translations\ beside the program.
#include <QApplication>
#include <QLibraryInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTranslator>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTranslator korean;
    if (korean.load(QLocale(QLocale::Korean), "qtbase", "_", QCoreApplication::applicationDirPath() + "/translations"))
        app.installTranslator(&korean);
    const QStringList names = QPrinterInfo::availablePrinterNames();
    std::printf("printers: %d\n", static_cast<int>(names.size()));
    for (const QString& name : names) std::printf("%s\n", name.toUtf8().constData());
    std::fflush(stdout);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    if (!names.isEmpty()) {
        QPrintDialog dialog(&printer);
        return dialog.exec() == QDialog::Accepted ? 0 : 1;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintPreviewDialog preview(&printer);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [](QPrinter* p) {
        QPainter painter(p);
        painter.setFont(QFont("Malgun Gothic", 24));
        painter.drawText(p->pageRect(QPrinter::DevicePixel).adjusted(400, 400, -400, -400),
                         QString::fromUtf8("인건비 산정 결과 — 인쇄 미리 보기"));
    });
    preview.resize(1000, 800);
    return preview.exec() == QDialog::Accepted ? 0 : 1;
}
