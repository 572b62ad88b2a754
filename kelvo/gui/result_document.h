// The result as a document for approval: an A4 page with a heading (worker, contract, wage
// system, total, wage-standard files), an empty approval box, the summary table, the month
// calendars and the report text, page numbers "N / M" at the foot. The same document is
// saved as PDF and printed.
#pragma once

#include <filesystem>

#include <QByteArray>
#include <QString>

#include "kelvo/gui/result_view.h"

class QPagedPaintDevice;
class QTextDocument;

namespace kelvo::gui::window {

struct DocumentFonts {
    QString text;    // the application's family
    QString report;  // the report's fixed-width family
};

// The document's body as rich text.
QString document_html(const LiveResult& live);
// Lays the document out on the device's pages and paints them, with the page numbers.
void paint_document(const LiveResult& live, const DocumentFonts& fonts, QPagedPaintDevice& device);
// The PDF of the document, A4.
QByteArray pdf_bytes(const LiveResult& live, const DocumentFonts& fonts);
// Writes the PDF atomically; throws std::exception with a Korean message on failure.
void write_pdf(const LiveResult& live, const DocumentFonts& fonts, const std::filesystem::path& target);

}  // namespace kelvo::gui::window
