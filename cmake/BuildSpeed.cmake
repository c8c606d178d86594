# What makes a fresh build quicker (docs/PERFORMANCE.md has the figures).
#
# Precompiled headers: the Qt headers the core, the UI and the tests include
# most are parsed once per target (once for all the tests) instead of once per
# file. Off by default under ccache, which does not cache a compilation that
# reads a precompiled header unless told to be sloppy about it, so a ccache
# rebuild would compile everything again; and only with GCC, which falls back
# to the headers when a precompiled one does not fit (clang stops with an
# error).
include(CheckLinkerFlag)
set(mf_pch_default ON)
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(mf_pch_default OFF)
endif()
option(MF_PCH "Precompile the Qt headers (GCC; off under ccache)" ${mf_pch_default})

set(MF_PCH_CORE <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject> <QRegularExpression>
    <QString> <QStringList> <algorithm> <functional> <memory> <optional> <vector>)
set(MF_PCH_UI ${MF_PCH_CORE} <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QKeyEvent> <QLabel>
    <QLineEdit> <QMessageBox> <QPushButton> <QVBoxLayout> <QWidget> <Qsci/qsciscintilla.h>)
set(MF_PCH_TESTS ${MF_PCH_UI} <QProcess> <QTemporaryDir> <QTimer>)

# Adds the precompiled headers to a target (PRIVATE), when they are on.
function(mf_precompile target)
  if(MF_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
    # A precompiled header that does not fit is said, not quietly skipped.
    target_compile_options(${target} PRIVATE -Winvalid-pch)
  endif()
endfunction()

# The linker: lld links a test program in a third of the time GNU ld takes.
check_linker_flag(CXX -fuse-ld=lld MF_HAVE_LLD)
option(MF_LLD "Link with lld when it is installed" ON)
if(MF_LLD AND MF_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()
