/*
 * Turns a calculated result into HTML and paints it page by page, with a numbered footer, on a
 * paged device. The heading, summary, calendars and report each become one HTML part, which
 * document_html joins; paint_document adds the styles, lets a QTextDocument break the whole into
 * pages and draws them. pdf_bytes runs this on a PDF writer in memory, and write_pdf stores the
 * finished bytes. Text from the result is escaped before it enters the markup.
 */
#include "kelvo/gui/result_document.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include "kelvo/atomic_file.h"
#include "kelvo/format.h"
#include "kelvo/gui/helpers.h"
#include "kelvo/gui/month_calendar.h"
#include "kelvo/gui/result_summary.h"
#include "kelvo/rules/workdays.h"

namespace kelvo::gui::window {

namespace {

QString esc(const std::string& s) { return qs(s).toHtmlEscaped(); }
QString u(const char* s) { return QString::fromUtf8(s); }

QString heading_html(const LiveResult::Heading& h) {
    // The value goes in as markup, so callers escape it first; that is what lets the total be
    // bold. Both arguments are filled in one call, so a %2 inside a label or value is not
    // replaced.
    auto row = [](const char* label, const QString& value) {
        return QString("<tr><td class='key'>%1</td><td>%2</td></tr>").arg(u(label), value);
    };
    QString standards;
    for (const auto& s : h.standards) standards += (standards.isEmpty() ? "" : ", ") + esc(s);
    // An outer table of two cells puts the heading at the left and the approval box at the right.
    QString out = "<table width='100%' cellspacing='0' cellpadding='0'><tr><td valign='top'>";
    out += u("<h1>임금 산정 결과</h1><table class='heading' cellspacing='0' cellpadding='3'>");
    out += row("성명", esc(h.name)) + row("직종", esc(h.job)) + row("계약기간", esc(h.period)) +
           row("임금체계", esc(h.wage_system)) + row("지급액 합계", "<b>" + esc(h.total) + "</b>") +
           row("임금 기준 파일", standards.isEmpty() ? u("기본 제공") : standards);
    out += "</table></td><td valign='top' align='right'>";
    // The approval box: three signatures, left empty for the people who sign.
    out += u("<table class='approval' cellspacing='0' cellpadding='4'><tr><th width='70'>담당</th>"
             "<th width='70'>행정실장</th><th width='70'>교장</th></tr>"
             "<tr><td height='52'>&nbsp;</td><td>&nbsp;</td><td>&nbsp;</td></tr></table>");
    return out + "</td></tr></table>";
}

QString summary_html(const Summary& s) {
    QString out = "<table class='grid' width='100%' cellspacing='0' cellpadding='4'><tr>";
    for (const QString& h : summary_headings(s)) out += "<th>" + h.toHtmlEscaped() + "</th>";
    out += "</tr>";
    const auto rows = summary_cells(s);
    // Cells and summary rows are paired by index, so summary_cells has to give one row for each of
    // s.rows, in the same order.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        out += s.rows[r].total ? "<tr class='total'>" : "<tr>";
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString cell = rows[r][c].toHtmlEscaped();
            // The first three columns are centred and the rest set to the right.
            out += QString("<td align='%1'>%2</td>").arg(QString(c < 3 ? "center" : "right"), s.rows[r].total ? "<b>" + cell + "</b>" : cell);
        }
        out += "</tr>";
    }
    return out + "</table>";
}

QString calendar_html(const CalendarMonth& m) {
    QString out = "<h3>" + esc(month_text(m.month)) + "</h3><table class='grid' width='100%' cellspacing='0' cellpadding='3'><tr>";
    for (const char* d : {"월", "화", "수", "목", "금", "토", "일"}) out += "<th width='14%'>" + u(d) + "</th>";
    out += "</tr><tr>";
    // Empty cells before the first day, counted from Monday. A month starting on Wednesday gets 2;
    // a month without days gets none.
    const int offset = m.days.empty() ? 0 : rules::workdays::weekday_index(m.days.front().day);
    for (int i = 0; i < offset; ++i) out += "<td></td>";
    int cell = offset;
    for (const auto& day : m.days) {
        // Starts a new week before cells 7, 14 and so on. Cell 0 is left out because its row is
        // already open.
        if (cell > 0 && cell % 7 == 0) out += "</tr><tr>";
        // Escaping comes first; the other way round the inserted line breaks would be escaped too.
        QString text = day_cell_text(day).toHtmlEscaped().replace("\n", "<br>");
        out += QString("<td valign='top' height='44' bgcolor='%1'><b>%2</b><br><span class='reason'>%3</span></td>")
                   .arg(day_color(day.state).name(), text, esc(day.reason));
        ++cell;
    }
    // Fills up the last week. With an offset of 2 and 31 days the count ends at 33, so two empty
    // cells make five full weeks.
    while (cell % 7 != 0) {
        out += "<td></td>";
        ++cell;
    }
    return out + "</tr></table>";
}

QString style_html(const DocumentFonts& fonts) {
    return QString("<style>body { font-family: '%1'; font-size: 9pt; }"
                   "h1 { font-size: 16pt; margin: 0 0 6px 0; } h2 { font-size: 12pt; margin: 14px 0 6px 0; }"
                   "h3 { font-size: 10pt; margin: 10px 0 4px 0; }"
                   "td.key { color: #444444; padding-right: 12px; }"
                   "table.grid, table.approval { border-collapse: collapse; border: 1px solid #888888; }"
                   "table.grid th, table.approval th { background: #EEF1EF; border: 1px solid #888888; }"
                   "table.grid td, table.approval td { border: 1px solid #888888; }"
                   "span.reason { font-size: 6.5pt; color: #444444; }"
                   "pre { font-family: '%2'; font-size: 7.5pt; }</style>")
        .arg(fonts.text, fonts.report);
}

}  // namespace

QString document_html(const LiveResult& live) {
    QString out = heading_html(live.heading);
    out += u("<h2>요약</h2>") + summary_html(live.summary);
    out += u("<h2>유급일수 판정 달력</h2>");
    for (const auto& m : live.calendars) out += calendar_html(m);
    // The pre element keeps the report's spaces and line breaks, on which its columns depend.
    out += u("<h2>산정 보고서</h2><pre>") + esc(live.report) + "</pre>";
    return out;
}

void paint_document(const LiveResult& live, const DocumentFonts& fonts, QPagedPaintDevice& device) {
    QTextDocument doc;
    // Set before the content, so that point sizes are laid out at the device's resolution and not
    // the screen's.
    doc.documentLayout()->setPaintDevice(&device);
    QFont base(fonts.text);
    base.setPointSizeF(9);
    doc.setDefaultFont(base);
    doc.setDocumentMargin(0);
    doc.setHtml("<html><head>" + style_html(fonts) + "</head><body>" + document_html(live) + "</body></html>");
    const QRectF paper = device.pageLayout().paintRectPixels(device.logicalDpiX());
    // At 300 dots per inch this is 120 pixels, taken off the height that the text may use.
    const double footer = device.logicalDpiY() * 0.4;  // inches
    const QSizeF body(paper.width(), paper.height() - footer);
    // This size sets the page breaks, so the page count is read only after it.
    doc.setPageSize(body);
    const int pages = doc.pageCount();
    QPainter painter(&device);
    QFont foot(fonts.text);
    foot.setPointSizeF(8);
    for (int i = 0; i < pages; ++i) {
        // The painter already starts on a first page; a new one before it would leave a blank
        // sheet.
        if (i > 0) device.newPage();
        painter.save();
        // The document is one tall strip. With a body of 3000 pixels, the third page is moved up
        // by 6000 so that its part lands at the top of the sheet.
        painter.translate(0, -i * body.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, i * body.height(), body.width(), body.height());
        doc.documentLayout()->draw(&painter, context);
        // Undoes the shift, since the footer is placed in the sheet's own coordinates, just below
        // the body.
        painter.restore();
        painter.setFont(foot);
        painter.drawText(QRectF(0, body.height(), body.width(), footer), Qt::AlignCenter,
                         QString("%1 / %2").arg(i + 1).arg(pages));
    }
}

QByteArray pdf_bytes(const LiveResult& live, const DocumentFonts& fonts) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        // Page layout and resolution have to be set before painting, because paint_document
        // measures the page from them.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 12),
                                      QPageLayout::Millimeter));
        pdf.setResolution(300);
        pdf.setTitle(qs(live.heading.name) + u(" 임금 산정 결과"));
        pdf.setCreator(APP_TITLE());
        paint_document(live, fonts, pdf);
    }
    return bytes;
}

void write_pdf(const LiveResult& live, const DocumentFonts& fonts, const std::filesystem::path& target) {
    // The PDF is complete in memory before the target is touched, so an exception during painting
    // leaves an existing file as it was.
    const QByteArray bytes = pdf_bytes(live, fonts);
    write_file_atomically(target, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace kelvo::gui::window
