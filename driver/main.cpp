#include <iostream>
#include <new>
#include <string>

#include "driver/Scrivane.h"

// Converts SampleTest.xml in the current directory into wynik.tex. Command
// line arguments are ignored. Exit status: 0 converted, 1 input unreadable or
// malformed (or memory ran out), 2 wynik.tex could not be written, -20 the
// first node is not the element CATALOG.
int main()
{
    try {
        Scrivane driver(std::string("SampleTest"));
        if (!driver.CreateText())
            return 2;
    } catch (const std::bad_alloc&) {
        std::cout << "Out of memory";
        return 1;
    }
    return 0;
}
