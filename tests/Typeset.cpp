/*
 * Helpers for tests that typeset a document with a real TeX engine and judge the result.
 * MissingForTypesetting is checked first, for a skip message. TypesetDocument then runs the engine
 * once in a ScratchRun's directory and, if a PDF came out, reads it back with pdftotext (twice)
 * and pdffonts into a Typeset. ExpectSoundTypesetting judges that record from its log and its font
 * list. ReadBackForm, CountOf and LoggedWidth let tests compare the extracted text and the widths
 * the log records.
 */
#include "Typeset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <utf8proc.h>

#include "latex/Preamble.h"
#include "latex/ScriptFonts.h"

const char* EngineName(Engine engine) { return engine == Engine::pdflatex ? "pdflatex" : "lualatex"; }

std::string MissingForTypesetting(Engine engine)
{
    std::string missing;
    for (const char* program : {EngineName(engine), "pdftotext", "pdffonts"})
        if (!OnPath(program))
            missing += std::string(missing.empty() ? "" : ", ") + program;
    if (!missing.empty() || engine == Engine::pdflatex)
        return missing;
    ScratchRun run;
    run.Run("kpsewhich", {"lmroman10-regular.otf", "lmroman10-bold.otf", "lmroman10-italic.otf",
                             "lmroman10-bolditalic.otf", "lmmono10-regular.otf"});
    if (run.status != 0)
        missing = "Latin Modern's OpenType fonts (fonts-lmodern)";
    run.Run("fc-list", {":", "file"});
    for (const ScriptFonts::Font& font : ScriptFonts::kFallback) {
        std::string file = font.regular;
        // The part of the file name before any '(' gets a leading slash: a value "X.ttf(0)"
        // becomes "/X.ttf". It is then matched against fc-list's full paths, so the name must
        // follow a directory separator.
        file = "/" + file.substr(0, file.find('('));
        if (run.out.find(file) == std::string::npos)
            missing += std::string(missing.empty() ? "" : ", ") + font.family;
    }
    return missing;
}

Typeset TypesetDocument(ScratchRun& run, Engine engine, const std::string& name, const std::string& before)
{
    Typeset typeset;
    // The first LuaLaTeX run on an empty font cache takes most of a minute.
    run.Run(EngineName(engine), {before.empty() ? name + ".tex" : before + "\\input{" + name + "}"}, 280);
    typeset.status = run.status;
    typeset.log = run.ReadFile(name + ".log").value_or("");
    // Without a PDF, text, raw and fonts stay empty, and only the status and the log are filled.
    if (!run.ReadFile(name + ".pdf"))
        return typeset;
    run.Run("pdftotext", {"-enc", "UTF-8", name + ".pdf", name + ".txt"});
    typeset.text = run.ReadFile(name + ".txt").value_or("");
    // This run writes the same .txt file again, so the plain text must already have been read.
    run.Run("pdftotext", {"-raw", "-enc", "UTF-8", name + ".pdf", name + ".txt"});
    typeset.raw = run.ReadFile(name + ".txt").value_or("");
    run.Run("pdffonts", {name + ".pdf"});
    typeset.fonts = run.out;
    return typeset;
}

void ExpectSoundTypesetting(const Typeset& typeset)
{
    // A failed run shows at most the last 6000 characters of its log.
    EXPECT_EQ(typeset.status, 0) << typeset.log.substr(typeset.log.size() > 6000 ? typeset.log.size() - 6000 : 0);
    const std::string& log = typeset.log;
    const std::string mark = "Overfull \\hbox (";
    for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        // strtod reads the width after the mark: "(3.5pt too wide" gives 3.5. Every occurrence is
        // checked in turn.
        const double too_wide = std::strtod(log.c_str() + at + mark.size(), nullptr);
        EXPECT_LE(too_wide, 1.0) << log.substr(at, log.find("\n\n", at) - at).substr(0, 2000);
    }
    const std::size_t missing = log.find("Missing character");
    EXPECT_EQ(missing, std::string::npos) << log.substr(missing == std::string::npos ? 0 : missing, 2000);
    EXPECT_FALSE(typeset.fonts.empty());
    EXPECT_EQ(typeset.fonts.find("Type 3"), std::string::npos) << typeset.fonts;
}

std::string DocumentAround(const std::string& body)
{
    return Preamble::Text() + "\\begin{document}\n" + body + "\\end{document}\n";
}

std::string ReadBackForm(const std::string& text, bool squeezed)
{
    utf8proc_uint8_t* normal = nullptr;
    const utf8proc_ssize_t size = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
        static_cast<utf8proc_ssize_t>(text.size()), &normal,
        static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_COMPAT));
    // If normalisation fails (negative size), the text is used as it is; free also accepts the
    // null result.
    const std::string nfkc = size < 0 ? text : std::string(reinterpret_cast<const char*>(normal), static_cast<std::size_t>(size));
    std::free(normal);
    std::string form;
    for (std::size_t i = 0; i < nfkc.size();) {
        utf8proc_int32_t code;
        const utf8proc_ssize_t length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(nfkc.data() + i),
            static_cast<utf8proc_ssize_t>(nfkc.size() - i), &code);
        // An undecodable byte is copied unchanged, one byte at a time.
        if (length <= 0) {
            form += nfkc[i++];
            continue;
        }
        const bool direction = code == 0x200E || code == 0x200F || code == 0x061C || (code >= 0x202A && code <= 0x202E)
            || (code >= 0x2066 && code <= 0x2069);
        const bool blank = code == ' ' || code == '\n' || code == '\t' || code == '\r' || code == '\f';
        if (!direction && !(squeezed && blank))
            form.append(nfkc, i, static_cast<std::size_t>(length));
        i += static_cast<std::size_t>(length);
    }
    return form;
}

int CountOf(const std::string& text, const std::string& part)
{
    int found = 0;
    if (part.empty())
        return 0;
    // The search resumes past each match, so "aaa" holds "aa" once.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++found;
    return found;
}

double LoggedWidth(const std::string& log, const std::string& name)
{
    // The leading newline makes the name start a line, and the trailing space stops "ab" from
    // matching "abc". Only the first line with that name is read; -1 marks an absent one.
    const std::string mark = "\nW " + name + " ";
    const std::size_t at = log.find(mark);
    EXPECT_NE(at, std::string::npos) << "no width " << name << " in the log";
    return at == std::string::npos ? -1 : std::strtod(log.c_str() + at + mark.size(), nullptr);
}
