<?xml version="1.0" encoding="UTF-8"?>
<!-- The conversion written as an XSLT 1.0 stylesheet, the peer the benchmark
     compares against: for catalogs without LaTeX special characters and
     without missing fields, with numeric zones and months, genres of
     letters only, and plant values short enough for the table to fit the
     page unwrapped, it writes the same wynik.tex byte for byte, but for the
     plant table's column line and header row, which hold widths that the
     converter measures and XSLT 1.0 cannot: here they are constants.
     Run as: xsltproc -o wynik.tex catalog2tex.xsl SampleTest.xml -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text" encoding="UTF-8"/>

  <xsl:template match="/CATALOG">
    <xsl:text>\documentclass{article}
\usepackage{eurosym} \usepackage{amsmath,amsthm,amssymb} \usepackage{longtable,array} \usepackage[a4paper,margin=15mm]{geometry}
\usepackage[T1]{polski} \usepackage[utf8]{inputenc}
\usepackage{iftex}
\ifPDFTeX\else
\usepackage{fontspec}
\directlua{CatalogFonts = {
{'Noto Serif', 'NotoSerif-Regular.ttf', 'NotoSerif-Bold.ttf', 'NotoSerif-Italic.ttf', 'NotoSerif-BoldItalic.ttf', ''},
{'Noto Naskh Arabic', 'NotoNaskhArabic-Regular.ttf', 'NotoNaskhArabic-Bold.ttf', 'NotoNaskhArabic-Regular.ttf', 'NotoNaskhArabic-Bold.ttf', 'arab'},
{'Noto Serif Hebrew', 'NotoSerifHebrew-Regular.ttf', 'NotoSerifHebrew-Bold.ttf', 'NotoSerifHebrew-Regular.ttf', 'NotoSerifHebrew-Bold.ttf', 'hebr'},
{'Noto Serif Thai', 'NotoSerifThai-Regular.ttf', 'NotoSerifThai-Bold.ttf', 'NotoSerifThai-Regular.ttf', 'NotoSerifThai-Bold.ttf', 'thai'},
{'Noto Serif Lao', 'NotoSerifLao-Regular.ttf', 'NotoSerifLao-Bold.ttf', 'NotoSerifLao-Regular.ttf', 'NotoSerifLao-Bold.ttf', 'laoo'},
{'Noto Serif Khmer', 'NotoSerifKhmer-Regular.ttf', 'NotoSerifKhmer-Bold.ttf', 'NotoSerifKhmer-Regular.ttf', 'NotoSerifKhmer-Bold.ttf', 'khmr'},
{'Noto Serif Myanmar', 'NotoSerifMyanmar-Regular.ttf', 'NotoSerifMyanmar-Bold.ttf', 'NotoSerifMyanmar-Regular.ttf', 'NotoSerifMyanmar-Bold.ttf', 'mymr'},
{'Noto Serif Devanagari', 'NotoSerifDevanagari-Regular.ttf', 'NotoSerifDevanagari-Bold.ttf', 'NotoSerifDevanagari-Regular.ttf', 'NotoSerifDevanagari-Bold.ttf', 'deva'},
{'Noto Serif Bengali', 'NotoSerifBengali-Regular.ttf', 'NotoSerifBengali-Bold.ttf', 'NotoSerifBengali-Regular.ttf', 'NotoSerifBengali-Bold.ttf', 'beng'},
{'Noto Serif Gujarati', 'NotoSerifGujarati-Regular.ttf', 'NotoSerifGujarati-Bold.ttf', 'NotoSerifGujarati-Regular.ttf', 'NotoSerifGujarati-Bold.ttf', 'gujr'},
{'Noto Serif Gurmukhi', 'NotoSerifGurmukhi-Regular.ttf', 'NotoSerifGurmukhi-Bold.ttf', 'NotoSerifGurmukhi-Regular.ttf', 'NotoSerifGurmukhi-Bold.ttf', 'guru'},
{'Noto Serif Tamil', 'NotoSerifTamil-Regular.ttf', 'NotoSerifTamil-Bold.ttf', 'NotoSerifTamil-Regular.ttf', 'NotoSerifTamil-Bold.ttf', 'taml'},
{'Noto Serif Telugu', 'NotoSerifTelugu-Regular.ttf', 'NotoSerifTelugu-Bold.ttf', 'NotoSerifTelugu-Regular.ttf', 'NotoSerifTelugu-Bold.ttf', 'telu'},
{'Noto Serif Kannada', 'NotoSerifKannada-Regular.ttf', 'NotoSerifKannada-Bold.ttf', 'NotoSerifKannada-Regular.ttf', 'NotoSerifKannada-Bold.ttf', 'knda'},
{'Noto Serif Malayalam', 'NotoSerifMalayalam-Regular.ttf', 'NotoSerifMalayalam-Bold.ttf', 'NotoSerifMalayalam-Regular.ttf', 'NotoSerifMalayalam-Bold.ttf', 'mlym'},
{'Noto Serif Sinhala', 'NotoSerifSinhala-Regular.ttf', 'NotoSerifSinhala-Bold.ttf', 'NotoSerifSinhala-Regular.ttf', 'NotoSerifSinhala-Bold.ttf', 'sinh'},
{'Noto Serif Georgian', 'NotoSerifGeorgian-Regular.ttf', 'NotoSerifGeorgian-Bold.ttf', 'NotoSerifGeorgian-Regular.ttf', 'NotoSerifGeorgian-Bold.ttf', 'geor'},
{'Noto Serif Armenian', 'NotoSerifArmenian-Regular.ttf', 'NotoSerifArmenian-Bold.ttf', 'NotoSerifArmenian-Regular.ttf', 'NotoSerifArmenian-Bold.ttf', 'armn'},
{'Noto Serif Ethiopic', 'NotoSerifEthiopic-Regular.ttf', 'NotoSerifEthiopic-Bold.ttf', 'NotoSerifEthiopic-Regular.ttf', 'NotoSerifEthiopic-Bold.ttf', 'ethi'},
{'Noto Serif CJK KR', 'NotoSerifCJK-Regular.ttc(1)', 'NotoSerifCJK-Bold.ttc(1)', 'NotoSerifCJK-Regular.ttc(1)', 'NotoSerifCJK-Bold.ttc(1)', ''},
{'Symbola', 'Symbola_hint.ttf', 'Symbola_hint.ttf', 'Symbola_hint.ttf', 'Symbola_hint.ttf', ''},
}
for face = 1, 4 do
  local chain = {}
  for i, font in ipairs(CatalogFonts) do
    chain[i] = 'file:' .. font[face + 1] .. ':mode=harf;' .. (font[6] == '' and '' or 'script=' .. font[6] .. ';')
  end
  luaotfload.add_fallback('catalog' .. face, chain)
end}
\setmainfont{lmroman10-regular.otf}[Renderer=HarfBuzz, Ligatures=TeXOff, RawFeature=-liga, BoldFont=lmroman10-bold.otf, ItalicFont=lmroman10-italic.otf, BoldItalicFont=lmroman10-bolditalic.otf, SlantedFont=lmromanslant10-regular.otf, BoldSlantedFont=lmromanslant10-bold.otf, SmallCapsFont=lmromancaps10-regular.otf,
  UprightFeatures={RawFeature={fallback=catalog1}}, BoldFeatures={RawFeature={fallback=catalog2}}, ItalicFeatures={RawFeature={fallback=catalog3}}, BoldItalicFeatures={RawFeature={fallback=catalog4}},
  SlantedFeatures={RawFeature={fallback=catalog3}}, BoldSlantedFeatures={RawFeature={fallback=catalog4}}, SmallCapsFeatures={RawFeature={fallback=catalog1}}]
\setmonofont{lmmono10-regular.otf}[Renderer=HarfBuzz, BoldFont=lmmono10-regular.otf, ItalicFont=lmmono10-regular.otf, BoldItalicFont=lmmono10-regular.otf, RawFeature={fallback=catalog1}]
\usepackage[bidi=basic]{babel} \babelprovide[import, main]{polish}
\makeatletter\renewcommand\section{\@startsection{section}{1}{\z@}{-3.5ex \@plus -1ex \@minus -.2ex}{2.3ex \@plus.2ex}{\normalfont\Large\bfseries\addfontfeatures{Ligatures=TeX}}}\makeatother
\directlua{local epoch = os.getenv('SOURCE_DATE_EPOCH')
if epoch then
  local document = io.open(status.filename, 'rb')
  local text = document and document:read('*a') or ''
  if document then document:close() end
  local id = md5.sumhexa(epoch .. text)
  pdf.settrailerid('[&lt;' .. id .. '&gt; &lt;' .. id .. '&gt;]')
end}
\fi
\newcommand{\COMMON}[1]{#1}
\newcommand{\BOTANICAL}[1]{{\textit{#1}}}
\newcommand{\ZONE}[1]{\textbf{\expandafter{\romannumeral #1\relax}}}
\newcommand{\LIGHT}[1]{{\emph{#1}}}
\newcommand{\PRICE}[1]{{#1}~\CatalogCurrency}
\newcommand{\AVAILABILITY}[1]{{#1}}
\newcommand{\NAME}[1]{\textbf{#1}}
\newcommand{\DESCRIPTION}[1]{\textit{#1}}
\newcommand{\CALORIES}[1]{\IFblank{#1}{}{{#1}kcal}}
\newcommand{\AUTHOR}[1]{{#1}}
\newcommand{\TITLE}[1]{{#1}}
\newcommand{\GENER}[1]{{\usefont{U}{euf}{m}{n}#1}}
\makeatletter
\long\def\IFblank#1{\if\relax\detokenize{#1}\relax\expandafter\@firstoftwo\else\expandafter\@secondoftwo\fi}
\long\def\IFfield#1{\IFblank{#1}{\@secondoftwo}{\IF@value#1}}
\long\def\IF@value#1#2{\IFblank{#2}{\@secondoftwo}{\@firstoftwo}}
\long\def\IFdate#1{\IFblank{#1}{\@secondoftwo}{\IF@date#1}}
\long\def\IF@date#1#2#3#4{\IFblank{#2#3#4}{\@secondoftwo}{\@firstoftwo}}
\def\STOP{\LIST@stop}\def\LIST@stop{.}\newcommand{\HASSTOP}{\global\let\LIST@stop\@empty}
\newif\ifLIST@any
\long\def\LIST@put#1#2#3#4{#1{#2}{\ifLIST@any\LIST@after\space\fi\gdef\LIST@stop{.}#3{#2}\LIST@anytrue\def\LIST@after{#4}}{}}
\newcommand{\Food}[4]{\LIST@anyfalse\LIST@put\IFfield{#1}{}{,}\LIST@put\IFfield{#4}{}{,}\LIST@put\IFfield{#2}{Price: }{}\ifLIST@any\STOP\fi\IFfield{#3}{\begin{center}{#3}\end{center}}{}}
\newcommand{\Book}[5]{$\mkern-25mu$\LIST@anyfalse\LIST@put\IFfield{#1}{}{\IFfield{#2}{,}{\STOP}}\LIST@put\IFfield{#2}{}{\STOP}\LIST@put\IFfield{#3}{Thematic category: }{\STOP}\LIST@put\IFdate{#5}{Purchased on: }{\STOP}\LIST@put\IFfield{#4}{Price: }{}\ifLIST@any\STOP\fi}
\long\def\DATE@parts#1#2#3{\let\DATE@stop\@empty\DATE@part{#1}\DATE@part{#2}\DATE@part{#3}}
\long\def\DATE@part#1{\IFblank{#1}{}{\DATE@stop{#1}\def\DATE@stop{.}}}
\newcommand{\DATE}[3]{\DATE@parts{#1}{{\uppercase\expandafter{\romannumeral #2\relax}}}{#3}}
\newcommand{\DATEtext}[3]{\DATE@parts{#1}{#2}{#3}}
\makeatother
\AddToHook{env/longtable/begin}{\small}
\setlength{\tabcolsep}{4pt}
\newcommand{\ZONEtext}[1]{\textbf{#1}}
\newskip\BRKskip \BRKskip=0pt plus 1pt
\newcommand{\BRK}{\penalty300\hskip\BRKskip}
\newcommand{\BRKz}{\penalty0\hskip\BRKskip}
\ifPDFTeX\newcommand{\BRKc}{\BRK}\else\newcommand{\BRKc}{\discretionary penalty300 {}{}{}}\fi
\setlength{\emergencystretch}{0.5\linewidth}
\newskip\BRKfilskip \BRKfilskip=0pt plus 1fil
\newcommand{\BRKfil}{\hskip\BRKfilskip\penalty0\hskip-\BRKfilskip}
\newcommand{\PRICEtext}[1]{{#1}}
\providecommand{\CatalogCurrency}{\euro}
\ifPDFTeX\newcommand{\Script}[2]{#2}\else\newcommand{\Script}[2]{#1}\fi
\ifPDFTeX
\input{glyphtounicode}\pdfgentounicode=1
\pdfglyphtounicode{tfm:feymr10/e}{20AC}\pdfglyphtounicode{tfm:feybr10/e}{20AC}\pdfglyphtounicode{tfm:feymo10/e}{20AC}\pdfglyphtounicode{tfm:feybo10/e}{20AC}
\pdfglyphtounicode{tfm:eufm10/minus}{002D}\pdfglyphtounicode{tfm:eufm7/minus}{002D}\pdfglyphtounicode{tfm:eufm5/minus}{002D}
\catcode"D3=13 \catcode"F3=13
\makeatletter
\def\Cjk@symbols#1{#1\textonequarter#1\textonehalf#1\textthreequarters#1\textonesuperior#1\texttwosuperior#1\textthreesuperior#1\textlnot#1\textpm#1\textmu#1\texttimes#1\textdiv}
\def\Cjk@keep#1{\expandafter\let\csname Cjk@kept\string#1\endcsname#1}\def\Cjk@restore#1{\expandafter\let\expandafter#1\csname Cjk@kept\string#1\endcsname}
\IfFileExists{CJKutf8.sty}{\Cjk@symbols\Cjk@keep\usepackage{CJKutf8}\Cjk@symbols\Cjk@restore\def\@tempa##1{\IfFileExists{c70##1.fd}{\@namedef{Cjk@##1}{}}{}}\@tempa{gbsn}\@tempa{bsmi}\@tempa{min}}{}
\newcommand{\Cjk}[3]{\@ifundefined{Cjk@#1}{#3}{{\fontseries{m}\fontshape{n}\selectfont\begin{CJK}{UTF8}{#1}\let\CJKglue\@empty#2\end{CJK}}}}
\makeatother
\makeatletter
\IfFileExists{t2aenc.def}{\input{t2aenc.def}\newcommand{\Cyr}[2]{{\fontencoding{T2A}\selectfont ##1}}%
  \DeclareFontFamily{T2A}{cmr}{}%
  \def\@tempa##1##2##3{\DeclareFontShape{T2A}{cmr}{##1}{##2}{&lt;-&gt;##31000}{}}%
  \@tempa{m}{n}{larm}\@tempa{m}{sl}{lasl}\@tempa{m}{it}{lati}\@tempa{m}{sc}{lacc}\@tempa{bx}{n}{labx}%
  \@tempa{b}{n}{larb}\@tempa{bx}{it}{labi}\@tempa{bx}{sl}{labl}\@tempa{bx}{sc}{laxc}\@tempa{m}{ui}{laui}}%
 {\newcommand{\Cyr}[2]{##2}}
\IfFileExists{lgrenc.def}{\input{lgrenc.def}\newcommand{\Grk}[2]{{\fontencoding{LGR}\selectfont ##1}}}{\newcommand{\Grk}[2]{##2}}
\DeclareFontFamily{TS1}{cmr}{\hyphenchar\font\m@ne}
\def\@tempa#1#2#3{\DeclareFontShape{TS1}{cmr}{#1}{#2}{&lt;-&gt;#31000}{}}
\@tempa{m}{n}{tcrm}\@tempa{m}{sl}{tcsl}\@tempa{m}{it}{tcti}\@tempa{bx}{n}{tcbx}\@tempa{b}{n}{tcrb}\@tempa{bx}{it}{tcbi}\@tempa{bx}{sl}{tcbl}\@tempa{m}{ui}{tcui}
\DeclareFontFamily{T1}{cmr}{}
\def\@tempa#1#2#3{\DeclareFontShape{T1}{cmr}{#1}{#2}{&lt;-&gt;#31000}{}}
\@tempa{m}{n}{ecrm}\@tempa{m}{sl}{ecsl}\@tempa{m}{it}{ecti}\@tempa{m}{sc}{eccc}\@tempa{bx}{n}{ecbx}\@tempa{b}{n}{ecrb}\@tempa{bx}{it}{ecbi}\@tempa{bx}{sl}{ecbl}\@tempa{bx}{sc}{ecxc}\@tempa{m}{ui}{ecui}
\DeclareFontFamily{T1}{cmtt}{\hyphenchar\font\m@ne}\DeclareFontShape{T1}{cmtt}{m}{n}{&lt;-&gt;ectt1000}{}
\DeclareUnicodeCharacter{2212}{\textminus}\DeclareUnicodeCharacter{2032}{\ensuremath{{}^{\prime}}}\DeclareUnicodeCharacter{2033}{\ensuremath{{}^{\prime\prime}}}\DeclareUnicodeCharacter{2713}{\checkmark}\DeclareUnicodeCharacter{20B2}{\textguarani}
\def\@tempa#1#2{\DeclareUnicodeCharacter{#1}{\hskip#2\relax}}
\@tempa{2000}{.5em}\@tempa{2001}{1em}\@tempa{2002}{.5em}\@tempa{2003}{1em}\@tempa{2004}{.3333em}\@tempa{2005}{.25em}\@tempa{2006}{.1667em}\@tempa{2008}{\fontcharwd\font`.}\@tempa{2009}{.1667em}\@tempa{200A}{.0833em}\@tempa{205F}{.2222em}\@tempa{200B}{0pt}
\DeclareUnicodeCharacter{2007}{\nobreak\hskip\fontcharwd\font`0\relax}\DeclareUnicodeCharacter{202F}{\nobreak\hskip.1667em\relax}\DeclareUnicodeCharacter{2060}{\nobreak}
\IfFileExists{t5enc.def}{\input{t5enc.def}\newcommand{\Viet}[2]{{\fontencoding{T5}\selectfont ##1}}%
  \DeclareFontFamily{T5}{cmr}{}%
  \def\@tempa##1##2##3{\DeclareFontShape{T5}{cmr}{##1}{##2}{&lt;-&gt;##310}{}}%
  \@tempa{m}{n}{vnr}\@tempa{m}{sl}{vnsl}\@tempa{m}{it}{vnti}\@tempa{m}{sc}{vncsc}\@tempa{bx}{n}{vnbx}%
  \@tempa{b}{n}{vnb}\@tempa{bx}{it}{vnbxti}\@tempa{bx}{sl}{vnbxsl}}%
 {\newcommand{\Viet}[2]{##2}}
\fi
\newcommand{\SYMding}[1]{{\usefont{U}{pzd}{m}{n}\char#1}}
\newcommand{\SYMfrac}[2]{\textsuperscript{#1}\textfractionsolidus\textsubscript{#2}}
\ifPDFTeX
\def\@tempa#1#2{\DeclareUnicodeCharacter{#1}{\ensuremath{#2}}}
\@tempa{2264}{\leq}\@tempa{2265}{\geq}\@tempa{2260}{\neq}\@tempa{2248}{\approx}\@tempa{221E}{\infty}\@tempa{221A}{\surd}\@tempa{2213}{\mp}\@tempa{2261}{\equiv}\@tempa{223C}{\sim}\@tempa{2208}{\in}\@tempa{2209}{\notin}\@tempa{2205}{\emptyset}\@tempa{2206}{\Delta}\@tempa{2211}{\sum}\@tempa{21D2}{\Rightarrow}\@tempa{21D4}{\Leftrightarrow}\@tempa{25A0}{\blacksquare}\@tempa{25A1}{\square}
\def\@tempa#1#2{\DeclareUnicodeCharacter{#1}{\SYMding{#2}}}
\@tempa{2605}{72}\@tempa{2606}{73}\@tempa{2663}{168}\@tempa{2666}{169}\@tempa{2665}{170}\@tempa{2660}{171}\@tempa{25CF}{108}\@tempa{25C6}{117}
\DeclareUnicodeCharacter{2300}{{\usefont{U}{wasy}{m}{n}\char31}}\DeclareUnicodeCharacter{2109}{\textdegree F}
\def\@tempa#1#2#3{\DeclareUnicodeCharacter{#1}{\SYMfrac{#2}{#3}}}
\@tempa{2150}{1}{7}\@tempa{2151}{1}{9}\@tempa{2152}{1}{10}\@tempa{2153}{1}{3}\@tempa{2154}{2}{3}\@tempa{2155}{1}{5}\@tempa{2156}{2}{5}\@tempa{2157}{3}{5}\@tempa{2158}{4}{5}\@tempa{2159}{1}{6}\@tempa{215A}{5}{6}\@tempa{215B}{1}{8}\@tempa{215C}{3}{8}\@tempa{215D}{5}{8}\@tempa{215E}{7}{8}
\makeatother
\newcommand{\ATmark}{{\fontencoding{T1}\selectfont\char23}}
\newcount\ATsf
\newcommand{\AT}[2]{\leavevmode\pdfliteral page{/Span&lt;&lt;/ActualText&lt;FEFF#1&gt;&gt;&gt;BDC}\ATmark\hbox{#2\global\ATsf=\spacefactor}\ATmark\pdfliteral page{EMC}\spacefactor=\ATsf}
\else
\newcommand{\Cyr}[2]{#1}\newcommand{\Grk}[2]{#1}\newcommand{\Viet}[2]{#1}\newcommand{\AT}[2]{#2}
\renewcommand{\euro}{\char"20AC\relax}
\makeatletter
\newfontfamily{\Cjk@gbsn}{NotoSerifCJK-Regular.ttc}[FontIndex=2]
\newfontfamily{\Cjk@bsmi}{NotoSerifCJK-Regular.ttc}[FontIndex=3]
\newfontfamily{\Cjk@min}{NotoSerifCJK-Regular.ttc}[FontIndex=0]
\newcommand{\Cjk}[3]{{\fontseries{m}\fontshape{n}\selectfont\csname Cjk@#1\endcsname #2}}
\makeatother
\fi
\begin{document}
</xsl:text>
    <xsl:if test="PLANT">
      <xsl:text>\section{Plants -- Table}
\begin{longtable}{c|rrrrrr}
Nr &amp; Common &amp; Botanic &amp; Zone &amp; Light &amp; Price &amp; Availabity\\\hline\endhead
</xsl:text>
      <xsl:for-each select="PLANT">
        <xsl:value-of select="position()"/>
        <xsl:text> &amp; \COMMON{</xsl:text><xsl:value-of select="COMMON"/>
        <xsl:text>} &amp; \BOTANICAL{</xsl:text><xsl:value-of select="BOTANICAL"/>
        <xsl:text>} &amp; \ZONE{</xsl:text><xsl:value-of select="ZONE"/>
        <xsl:text>} &amp; \LIGHT{</xsl:text><xsl:value-of select="LIGHT"/>
        <xsl:text>} &amp; \PRICE{</xsl:text><xsl:value-of select="PRICE"/>
        <xsl:text>} &amp; \AVAILABILITY{</xsl:text><xsl:value-of select="AVAILABILITY"/>
        <xsl:text>}\\&#10;</xsl:text>
      </xsl:for-each>
      <xsl:text>\end{longtable}&#10;</xsl:text>
    </xsl:if>
    <xsl:if test="FOOD">
      <xsl:text>\section{My List of Foods}&#10;\begin{enumerate}&#10;</xsl:text>
      <xsl:for-each select="FOOD">
        <xsl:text>\item\Food{\NAME{</xsl:text><xsl:value-of select="NAME"/>
        <xsl:text>}}{\PRICE{</xsl:text><xsl:value-of select="PRICE"/>
        <xsl:text>}}{\DESCRIPTION{</xsl:text><xsl:value-of select="DESCRIPTION"/>
        <xsl:text>}}{\CALORIES{</xsl:text><xsl:value-of select="CALORIES"/>
        <xsl:text>}}&#10;</xsl:text>
      </xsl:for-each>
      <xsl:text>\end{enumerate}&#10;</xsl:text>
    </xsl:if>
    <xsl:if test="BOOK">
      <xsl:text>\section{My Books}&#10;\begin{itemize}&#10;</xsl:text>
      <xsl:for-each select="BOOK">
        <!-- DATE holds year-day-month; \DATE takes day, month, year. -->
        <xsl:variable name="dayMonth" select="substring-after(DATE, '-')"/>
        <xsl:text>\item[]\Book{\AUTHOR{</xsl:text><xsl:value-of select="AUTHOR"/>
        <xsl:text>}}{\TITLE{</xsl:text><xsl:value-of select="TITLE"/>
        <xsl:text>}}{\GENER{</xsl:text><xsl:value-of select="GENER"/>
        <xsl:text>}}{\PRICE{</xsl:text><xsl:value-of select="PRICE"/>
        <xsl:text>}}{\DATE{</xsl:text><xsl:value-of select="substring-before($dayMonth, '-')"/>
        <xsl:text>}{</xsl:text><xsl:value-of select="substring-after($dayMonth, '-')"/>
        <xsl:text>}{</xsl:text><xsl:value-of select="substring-before(DATE, '-')"/>
        <xsl:text>}}&#10;</xsl:text>
      </xsl:for-each>
      <xsl:text>\end{itemize}&#10;</xsl:text>
    </xsl:if>
    <xsl:text>\end{document}&#10;</xsl:text>
  </xsl:template>
</xsl:stylesheet>
