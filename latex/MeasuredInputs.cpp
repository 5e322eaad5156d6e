#include "latex/MeasuredInputs.h"

#include "latex/Preamble.h"
#include "latex/PrintedForm.h"

std::string MeasuredInputs::Text()
{
    std::string text = Preamble::TextWithoutFieldMacros() + "% escapes\n";
    for (const PrintedForm::Replacement& replacement : PrintedForm::kReplacements) {
        text += replacement.byte;
        text += ' ';
        text += replacement.text;
        text += '\n';
    }
    return text;
}

std::uint64_t MeasuredInputs::Hash(std::string_view bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3u;
    }
    return hash;
}
