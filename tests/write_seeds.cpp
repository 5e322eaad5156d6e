// Writes the input of every end-to-end conversion case into the directory
// named by its argument (created if need be), one file per case, to seed the fuzz corpus.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "ConversionCases.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: write_seeds DIRECTORY\n";
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    for (const Case& c : ConversionCases()) {
        std::ofstream seed(std::string(argv[1]) + "/" + c.name + ".xml", std::ios::binary | std::ios::trunc);
        seed << c.input;
        if (!seed) {
            std::cerr << "cannot write seed " << c.name << "\n";
            return 1;
        }
    }
    return 0;
}
