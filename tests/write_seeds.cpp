// Writes the input of every end-to-end conversion and diagnostic case into the
// directory named by its argument (created if need be), one file per case, to
// seed the fuzz corpus.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "ConversionCases.h"
#include "DiagnosticCases.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: write_seeds DIRECTORY\n";
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    const auto write = [&](const std::string& name, const std::string& input) {
        std::ofstream seed(std::string(argv[1]) + "/" + name + ".xml", std::ios::binary | std::ios::trunc);
        seed << input;
        if (!seed)
            std::cerr << "cannot write seed " << name << "\n";
        return static_cast<bool>(seed);
    };
    for (const Case& c : ConversionCases())
        if (!write(c.name, c.input))
            return 1;
    for (const DiagnosticCase& c : DiagnosticCases())
        if (!write(std::string("explained_") + c.name, c.input))
            return 1;
    return 0;
}
