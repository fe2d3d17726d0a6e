/*
 * Loads cairo and fontconfig at run time, finds a fixed-pitch font and draws the pages into a PDF
 * held in memory, which is returned as a string of bytes. RenderPdf fills a table of library
 * functions, which the font and drawing helpers then call through, scales the font to the column
 * width, and has DrawLine draw each line in turn. Without ACCT_WITH_CAIRO the same two functions
 * exist, but RenderPdf only throws.
 */
#include "print/pdf_render.h"

#include "print/printer.h"

#ifdef ACCT_WITH_CAIRO
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <memory>

#include "base/cp437.h"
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
// (841.89 - 72) / 66 is about 11.67 points a line, so 66 lines fill the height between the
// margins.
constexpr double kLineHeight =
    (kPageHeight - 2 * kTopMargin) / kLinesPerPdfPage;

// cairo and fontconfig with their dependencies (X11, freetype, png, ...)
// are loaded at the first PDF print run, not at every start: linked in,
// they would cost every program about 2 MB of memory and the time to load
// them, whether it prints to a PDF file or not.
struct Cairo {
  // Taking each type from the library's own header keeps the pointers in step with it, and
  // decltype does not evaluate its operand, so no link to the library is needed.
  decltype(&::FcPatternDestroy) FcPatternDestroy;
  decltype(&::FcNameParse) FcNameParse;
  decltype(&::FcConfigSubstitute) FcConfigSubstitute;
  decltype(&::FcDefaultSubstitute) FcDefaultSubstitute;
  decltype(&::FcFontMatch) FcFontMatch;
  decltype(&::FcPatternGetInteger) FcPatternGetInteger;
  decltype(&::cairo_ft_font_face_create_for_pattern)
      cairo_ft_font_face_create_for_pattern;
  decltype(&::cairo_pdf_surface_create_for_stream)
      cairo_pdf_surface_create_for_stream;
  decltype(&::cairo_pdf_surface_set_metadata) cairo_pdf_surface_set_metadata;
  decltype(&::cairo_create) cairo_create;
  decltype(&::cairo_destroy) cairo_destroy;
  decltype(&::cairo_save) cairo_save;
  decltype(&::cairo_restore) cairo_restore;
  decltype(&::cairo_translate) cairo_translate;
  decltype(&::cairo_scale) cairo_scale;
  decltype(&::cairo_move_to) cairo_move_to;
  decltype(&::cairo_show_text) cairo_show_text;
  decltype(&::cairo_show_page) cairo_show_page;
  decltype(&::cairo_set_source_rgb) cairo_set_source_rgb;
  decltype(&::cairo_set_font_face) cairo_set_font_face;
  decltype(&::cairo_set_font_size) cairo_set_font_size;
  decltype(&::cairo_text_extents) cairo_text_extents;
  decltype(&::cairo_font_extents) cairo_font_extents;
  decltype(&::cairo_font_face_destroy) cairo_font_face_destroy;
  decltype(&::cairo_surface_finish) cairo_surface_finish;
  decltype(&::cairo_surface_status) cairo_surface_status;
  decltype(&::cairo_surface_destroy) cairo_surface_destroy;
  decltype(&::cairo_status_to_string) cairo_status_to_string;
};

// The library of `soname`, loaded once for the process (a second dlopen
// hands back the same one; it is never unloaded, as fontconfig keeps
// its configuration for later calls).
void* LoadLibrary(const char* soname, const char* package) {
  // RTLD_NOW resolves the library's symbols here, so one that cannot be resolved fails the load
  // instead of stopping the program in the middle of a drawing.
  void* library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr)
    throw PrinterFault{std::string("cannot print to PDF: ") + soname +
                       " cannot be loaded (install " + package + ")"};
  return library;
}

// The pointer type is deduced from the field being filled. The compiler cannot check that name and
// field belong together: a wrong pair would compile and then be called with the wrong signature. A
// name that is not found throws, so no null pointer gets into the table.
template <typename Function>
void Bind(void* library, const char* name, Function*& function) {
  function = reinterpret_cast<Function*>(::dlsym(library, name));
  if (function == nullptr)
    throw PrinterFault{std::string("cannot print to PDF: ") + name +
                       " is missing from the cairo or fontconfig library"};
}

Cairo LoadCairo() {
  void* fc = LoadLibrary(ACCT_FONTCONFIG_SONAME, ACCT_FONTCONFIG_PACKAGE);
  void* cr = LoadLibrary(ACCT_CAIRO_SONAME, ACCT_CAIRO_PACKAGE);
  // The fields start without a value, so a function added to Cairo needs its own Bind line below
  // before anything calls it.
  Cairo c;
  Bind(fc, "FcPatternDestroy", c.FcPatternDestroy);
  Bind(fc, "FcNameParse", c.FcNameParse);
  Bind(fc, "FcConfigSubstitute", c.FcConfigSubstitute);
  Bind(fc, "FcDefaultSubstitute", c.FcDefaultSubstitute);
  Bind(fc, "FcFontMatch", c.FcFontMatch);
  Bind(fc, "FcPatternGetInteger", c.FcPatternGetInteger);
  Bind(cr, "cairo_ft_font_face_create_for_pattern",
       c.cairo_ft_font_face_create_for_pattern);
  Bind(cr, "cairo_pdf_surface_create_for_stream",
       c.cairo_pdf_surface_create_for_stream);
  Bind(cr, "cairo_pdf_surface_set_metadata", c.cairo_pdf_surface_set_metadata);
  Bind(cr, "cairo_create", c.cairo_create);
  Bind(cr, "cairo_destroy", c.cairo_destroy);
  Bind(cr, "cairo_save", c.cairo_save);
  Bind(cr, "cairo_restore", c.cairo_restore);
  Bind(cr, "cairo_translate", c.cairo_translate);
  Bind(cr, "cairo_scale", c.cairo_scale);
  Bind(cr, "cairo_move_to", c.cairo_move_to);
  Bind(cr, "cairo_show_text", c.cairo_show_text);
  Bind(cr, "cairo_show_page", c.cairo_show_page);
  Bind(cr, "cairo_set_source_rgb", c.cairo_set_source_rgb);
  Bind(cr, "cairo_set_font_face", c.cairo_set_font_face);
  Bind(cr, "cairo_set_font_size", c.cairo_set_font_size);
  Bind(cr, "cairo_text_extents", c.cairo_text_extents);
  Bind(cr, "cairo_font_extents", c.cairo_font_extents);
  Bind(cr, "cairo_font_face_destroy", c.cairo_font_face_destroy);
  Bind(cr, "cairo_surface_finish", c.cairo_surface_finish);
  Bind(cr, "cairo_surface_status", c.cairo_surface_status);
  Bind(cr, "cairo_surface_destroy", c.cairo_surface_destroy);
  Bind(cr, "cairo_status_to_string", c.cairo_status_to_string);
  return c;
}

// Frees a pattern through the loaded table. It keeps only a pointer to the table, which must
// therefore outlive the FontPattern; the one in RenderPdf lasts for the whole drawing.
struct FontPatternFree {
  const Cairo* c;
  void operator()(FcPattern* p) const { c->FcPatternDestroy(p); }
};
using FontPattern = std::unique_ptr<FcPattern, FontPatternFree>;

// The best font fontconfig has for `name`, if it is fixed-pitch.
FontPattern MatchMonospace(const Cairo& c, const char* name) {
  const FontPatternFree free{&c};
  FontPattern wanted(c.FcNameParse(reinterpret_cast<const FcChar8*>(name)),
                     free);
  if (!wanted) return FontPattern(nullptr, free);
  // FcFontMatch expects a pattern that has been through both substitutions; the first applies the
  // configured aliases, which a generic name such as "monospace" depends on.
  c.FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  c.FcDefaultSubstitute(wanted.get());
  FcResult result;
  FontPattern found(c.FcFontMatch(nullptr, wanted.get(), &result), free);
  int spacing = 0;
  // fontconfig answers with its nearest font even when the wanted one is not installed, so the
  // spacing decides. A proportional font, or one that does not state its spacing, is refused,
  // since its characters would not keep to the columns.
  if (!found ||
      c.FcPatternGetInteger(found.get(), FC_SPACING, 0, &spacing) !=
          FcResultMatch ||
      spacing < FC_MONO)
    return FontPattern(nullptr, free);
  return found;
}

cairo_font_face_t* FixedPitchFont(const Cairo& c) {
  FontPattern font = MatchMonospace(c, "DejaVu Sans Mono");
  if (!font) font = MatchMonospace(c, "monospace");
  if (!font)
    throw PrinterFault{
        "cannot print to PDF: fontconfig finds no fixed-pitch "
        "font (install fonts-dejavu-core)"};
  // The pattern may be freed on return, as cairo copies what it needs of it. The caller owns the
  // face and must destroy it.
  return c.cairo_ft_font_face_create_for_pattern(font.get());
}

// cairo hands over the document in pieces, in order, and each is added to the string in RenderPdf
// that closure points to. That string has to outlive the surface.
cairo_status_t AppendBytes(void* closure, const unsigned char* data,
                           unsigned int length) {
  static_cast<std::string*>(closure)->append(
      reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Draws one line from its left margin, `wide` carried over from the line
// before; returns whether enlarged print is still on at its end.
bool DrawLine(const Cairo& c, cairo_t* cr, const std::string& line,
              double baseline, bool wide) {
  double x = kSideMargin;
  std::string run;
  // Draws the characters gathered so far, all of one width, and moves x past them. Ten characters
  // take about 64.7 points, or 129.4 when enlarged.
  auto draw = [&] {
    if (run.empty()) return;
    const std::string text = Cp437StringToUtf8(run);
    c.cairo_save(cr);
    // The origin moves to the start of the run before the scaling, so that only the letters are
    // stretched and not their distance from the margin. The restore below keeps the scaling from
    // adding up over later runs.
    c.cairo_translate(cr, x, baseline);
    if (wide) c.cairo_scale(cr, 2.0, 1.0);
    c.cairo_move_to(cr, 0, 0);
    c.cairo_show_text(cr, text.c_str());
    c.cairo_restore(cr);
    // Counted in run, where one byte is one column; in text a character may take several bytes.
    x += static_cast<double>(run.size()) * kColumnWidth * (wide ? 2 : 1);
    run.clear();
  };
  // Inside this loop c is a character and hides the function table, which draw still reaches
  // through its capture.
  for (char c : line) {
    if (c == kWideOn || c == kWideOff) {
      // The characters gathered so far belong to the old width, so they are drawn before wide
      // changes.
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
  const Cairo c = LoadCairo();
  std::string bytes;
  cairo_surface_t* surface = c.cairo_pdf_surface_create_for_stream(
      AppendBytes, &bytes, kPageWidth, kPageHeight);
  c.cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "acct");
  cairo_t* cr = c.cairo_create(surface);
  cairo_font_face_t* face = nullptr;
  try {
    face = FixedPitchFont(c);
  } catch (...) {
    // The context and surface are plain C handles that nothing frees on a throw, so they are
    // released here before the fault goes on.
    c.cairo_destroy(cr);
    c.cairo_surface_destroy(surface);
    throw;
  }
  c.cairo_set_font_face(cr, face);
  // The size at which one character is exactly one column wide.
  c.cairo_set_font_size(cr, 10.0);
  cairo_text_extents_t m;
  c.cairo_text_extents(cr, "M", &m);
  // The advance grows in proportion to the size: if "M" were 6.02 points wide at size 10, the size
  // would become 10 * 6.47 / 6.02, about 10.75. In a fixed-pitch font "M" stands for the other
  // characters too.
  c.cairo_set_font_size(cr, 10.0 * kColumnWidth / m.x_advance);
  // Measured after the final size is set, because the ascent changes with it.
  cairo_font_extents_t font;
  c.cairo_font_extents(cr, &font);
  for (const PrintedPage& page : pages) {
    c.cairo_set_source_rgb(cr, 0, 0, 0);
    // Enlarged print carries over from line to line but starts off again on each page.
    bool wide = false;
    for (std::size_t i = 0; i < page.size(); ++i) {
      // Text is placed by its baseline, so the ascent is added to put the top of the first line at
      // the margin.
      const double baseline =
          kTopMargin + static_cast<double>(i) * kLineHeight + font.ascent;
      wide = DrawLine(c, cr, page[i], baseline, wide);
    }
    c.cairo_show_page(cr);
  }
  c.cairo_destroy(cr);
  c.cairo_font_face_destroy(face);
  // Finishing sends the last of the PDF through AppendBytes, so bytes is complete only after it.
  // The status is read between this and the destroy, to take in errors from that last writing
  // while the surface still exists.
  c.cairo_surface_finish(surface);
  const cairo_status_t status = c.cairo_surface_status(surface);
  c.cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS)
    throw PrinterFault{std::string("cannot draw the PDF: ") +
                       c.cairo_status_to_string(status)};
  return bytes;
}

#endif

}  // namespace books
