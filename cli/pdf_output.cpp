#include "pdf_output.h"

#include <cerrno>
#include <cstring>

#ifdef ORVALIS_HAVE_PDF
#include <QGuiApplication>
#include <QtGlobal>

#include "print/ruby_typesetter.h"
#endif

namespace orv::cli {

#ifdef ORVALIS_HAVE_PDF

bool pdfAvailable() {
    return true;
}

std::string writePdf(const GbkText& result, std::uint32_t flags, const ExportOptions& style,
                     const Options& options) {
    // Fonts are Qt Gui's, which needs a platform: the offscreen one needs
    // no display, whatever QT_QPA_PLATFORM says.
    char name[] = "orvalis-cli";
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    char* argv[] = {name, platform, offscreen, nullptr};
    int argc = 3;
    // Qt's own notes (a runtime folder it had to choose, a font it stood
    // in for) are no concern of the command line's user.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    const QGuiApplication app(argc, argv);
    PrintOptions print;
    if (options.readingBeside) print.side = RubySide::beside;
    const WriteResult written =
        writeRubyPdf(options.pdfFile, result, *stackedLayout(flags), style,
                     options.letterPaper ? PaperSize::letter : PaperSize::a4, print);
    return written ? std::string() : written.error.message();
}

#else

bool pdfAvailable() {
    return false;
}

std::string writePdf(const GbkText&, std::uint32_t, const ExportOptions&, const Options&) {
    return "not available in this build";
}

#endif

}  // namespace orv::cli
