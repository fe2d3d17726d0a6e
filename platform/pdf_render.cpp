/*
 * Draws printed pages with cairo on a fixed grid of columns and lines and returns the PDF as bytes
 * in memory. RenderPdf takes a font from FixedPitchFont, scales it to the column width and hands
 * each line to DrawLine, while AppendBytes collects what cairo writes. Without ACCT_WITH_CAIRO,
 * RenderPdf just throws PrinterFault.
 */
#include "platform/pdf_render.h"

#include "platform/printer.h"

#ifdef ACCT_WITH_CAIRO
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <memory>

#include "platform/cp437.h"
#endif

namespace books {

#ifndef ACCT_WITH_CAIRO

bool PdfRenderingBuilt() { return false; }

// PdfPrinter's constructor calls this with no pages just to raise this fault before anything is
// printed.
std::string RenderPdf(const std::vector<PrintedPage>&) {
  throw PrinterFault{
      "this build cannot print to PDF files (it was built without cairo)"};
}

#else

namespace {

constexpr double kPageWidth = kPdfPageWidth;
constexpr double kPageHeight = kPdfPageHeight;
constexpr double kColumnWidth = kPdfColumnWidth;
constexpr double kSideMargin = kPdfMarginColumns * kColumnWidth;  // 13.5 mm
constexpr double kTopMargin = 36.0;  // half an inch
constexpr double kLineHeight =
    (kPageHeight - 2 * kTopMargin) / kLinesPerPdfPage;

struct FontPatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using FontPattern = std::unique_ptr<FcPattern, FontPatternFree>;

// The best font fontconfig has for `name`, if it is fixed-pitch.
FontPattern MatchMonospace(const char* name) {
  FontPattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(name)));
  if (!wanted) return nullptr;
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result;
  FontPattern found(FcFontMatch(nullptr, wanted.get(), &result));
  int spacing = 0;
  // FcFontMatch returns the nearest font, not necessarily the one named, so its spacing decides. A
  // proportional or dual-width font, or one that states no spacing, is turned down.
  if (!found ||
      FcPatternGetInteger(found.get(), FC_SPACING, 0, &spacing) !=
          FcResultMatch ||
      spacing < FC_MONO)
    return nullptr;
  return found;
}

// Tries the named font, then the system's general monospace choice. The caller owns the returned
// face and must destroy it.
cairo_font_face_t* FixedPitchFont() {
  FontPattern font = MatchMonospace("DejaVu Sans Mono");
  if (!font) font = MatchMonospace("monospace");
  if (!font)
    throw PrinterFault{
        "cannot print to PDF: fontconfig finds no fixed-pitch "
        "font (install fonts-dejavu-core)"};
  return cairo_ft_font_face_create_for_pattern(font.get());
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data,
                           unsigned int length) {
  static_cast<std::string*>(closure)->append(
      reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Draws one line from its left margin, `wide` carried over from the line
// before; returns whether enlarged print is still on at its end.
bool DrawLine(cairo_t* cr, const std::string& line, double baseline,
              bool wide) {
  double x = kSideMargin;
  std::string run;
  // Draws the characters gathered so far in the current width and moves x past them. The advance
  // counts CP437 bytes, one a column, not the longer UTF-8 text: three enlarged characters take
  // six columns.
  auto draw = [&] {
    if (run.empty()) return;
    const std::string text = Cp437StringToUtf8(run);
    cairo_save(cr);
    // Moving to x before scaling keeps the position itself from being doubled; only the glyphs are
    // stretched.
    cairo_translate(cr, x, baseline);
    if (wide) cairo_scale(cr, 2.0, 1.0);
    cairo_move_to(cr, 0, 0);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
    x += static_cast<double>(run.size()) * kColumnWidth * (wide ? 2 : 1);
    run.clear();
  };
  for (char c : line) {
    if (c == kWideOn || c == kWideOff) {
      // The gathered text belongs to the old width, so it is drawn before `wide` changes. The
      // control character itself takes no column.
      draw();
      wide = c == kWideOn;
    } else {
      run += c;
    }
  }
  draw();
  return wide;
}

}  // namespace

bool PdfRenderingBuilt() { return true; }

std::string RenderPdf(const std::vector<PrintedPage>& pages) {
  std::string bytes;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      AppendBytes, &bytes, kPageWidth, kPageHeight);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "acct");
  cairo_t* cr = cairo_create(surface);
  cairo_font_face_t* face = nullptr;
  try {
    // This can throw, and cairo's objects do not free themselves, so both are released before the
    // fault goes on.
    face = FixedPitchFont();
  } catch (...) {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    throw;
  }
  cairo_set_font_face(cr, face);
  // The size at which one character is exactly one column wide.
  cairo_set_font_size(cr, 10.0);
  cairo_text_extents_t m;
  cairo_text_extents(cr, "M", &m);
  // Advance grows in proportion to size: if M were 6 units wide at size 10 and a column 7.2, the
  // size would be 12.
  cairo_set_font_size(cr, 10.0 * kColumnWidth / m.x_advance);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  for (const PrintedPage& page : pages) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Enlarged print carries over from line to line but not from page to page.
    bool wide = false;
    for (std::size_t i = 0; i < page.size(); ++i) {
      // Cairo places text by its baseline; adding the ascent puts the top of the first line at the
      // margin.
      const double baseline =
          kTopMargin + static_cast<double>(i) * kLineHeight + font.ascent;
      wide = DrawLine(cr, page[i], baseline, wide);
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_font_face_destroy(face);
  // Finishing sends the rest of the PDF through AppendBytes, so `bytes` is complete only after
  // this. The status is read before the surface is destroyed and thrown afterwards, so that
  // nothing leaks.
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS)
    throw PrinterFault{std::string("cannot draw the PDF: ") +
                       cairo_status_to_string(status)};
  return bytes;
}

#endif

}  // namespace books
