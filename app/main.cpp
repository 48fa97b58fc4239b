// orvalis: the desktop program.
#include "main/converter_app.h"

int main(int argc, char** argv) {
    orv::ConverterApp app(argc, argv);
    return app.run();
}
