# Writes catalog2pdf from scripts/catalog2pdf.in with its version and the path
# of the converter it runs, quoted for the shell.
#
# The build tree's copy (cmake -P): CATALOG2PDF_CONVERTER is the built
# converter, CATALOG2PDF_OUTPUT the script to write.
# The installed copy (included by the install step, with CATALOG2PDF_BINDIR
# set): the converter is the one installed in that directory under the
# prefix of this install, and the script written to CATALOG2PDF_OUTPUT is
# then installed beside it. A staging directory (DESTDIR, or a package being
# built) is where the files go, not where they will run, so it is left out of
# the path written in.

if(DEFINED CATALOG2PDF_BINDIR)
  set(catalog2pdf_bindir "${CATALOG2PDF_BINDIR}")
  if(NOT IS_ABSOLUTE "${catalog2pdf_bindir}")
    set(catalog2pdf_bindir "${CMAKE_INSTALL_PREFIX}/${catalog2pdf_bindir}")
  endif()
  set(CATALOG2PDF_CONVERTER "${catalog2pdf_bindir}/catalog2tex")
endif()

string(REPLACE "'" "'\\''" CATALOG2PDF_CONVERTER "${CATALOG2PDF_CONVERTER}")
configure_file("${CATALOG2PDF_TEMPLATE}" "${CATALOG2PDF_OUTPUT}" @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(DEFINED CATALOG2PDF_BINDIR)
  file(INSTALL DESTINATION "${catalog2pdf_bindir}" TYPE PROGRAM FILES "${CATALOG2PDF_OUTPUT}")
endif()
