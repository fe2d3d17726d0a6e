// Draws printed pages as a PDF document: A4, a fixed-pitch font, 80
// columns between the margins, enlarged print at double width, code page
// 437 characters in their Unicode forms.
#pragma once

#include <string>
#include <vector>

#include "print/pdf_pages.h"

namespace books {

// The page is A4 and kPdfMarginColumns + 80 + kPdfMarginColumns character
// columns wide, so that every character sits on a whole column from the
// page's edge.
inline constexpr double kPdfPageWidth = 595.276;
inline constexpr double kPdfPageHeight = 841.89;
inline constexpr int kPdfMarginColumns = 6;
inline constexpr double kPdfColumnWidth =
    kPdfPageWidth / (80 + 2 * kPdfMarginColumns);

// False when this build has no PDF drawing (built without cairo).
bool PdfRenderingBuilt();

// The whole PDF document of `pages`. Throws PrinterFault when it cannot be
// drawn (no fixed-pitch font, no PDF drawing in this build).
std::string RenderPdf(const std::vector<PrintedPage>& pages);

}  // namespace books
