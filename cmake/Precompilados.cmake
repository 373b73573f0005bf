# Precompiled Qt headers, compiled once for each group of targets that see the
# same Qt modules and reused by every other target of that group.
#
# Parsing Qt's headers is most of what compiling one of our files costs, and
# the tree has about three hundred files in a hundred targets (every test is a
# program of its own). A header precompiled for each target would be compiled
# a hundred times; one per group of Qt modules is compiled about ten times.
# Targets of a group share the Qt modules' compile definitions, and every
# target shares the tree's compile options, which is what a compiler needs to
# accept a header precompiled for another target (-Winvalid-pch, an error under
# -Werror, says so if that ever stops being true).

set(PRELVO_CABECERAS_Core
    <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QElapsedTimer> <QFile>
    <QFileInfo> <QHash> <QList> <QLocale> <QObject> <QPointer> <QProcess> <QRandomGenerator>
    <QRegularExpression> <QStandardPaths> <QString> <QStringList> <QTemporaryDir> <QThread>
    <QTime> <QTimer> <QVariant> <algorithm> <functional> <map> <memory> <optional> <vector>)
set(PRELVO_CABECERAS_Sql <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord>)
set(PRELVO_CABECERAS_Gui <QBrush> <QColor> <QFont> <QImage> <QKeyEvent> <QPainter> <QPixmap>
    <QScreen>)
set(PRELVO_CABECERAS_Widgets
    <QApplication> <QCalendarWidget> <QCheckBox> <QComboBox> <QDateEdit> <QDialog> <QFileDialog>
    <QFrame> <QGridLayout> <QHBoxLayout> <QHeaderView> <QLabel> <QLineEdit> <QMessageBox>
    <QPlainTextEdit> <QPushButton> <QRadioButton> <QTabWidget> <QTableView> <QToolButton>
    <QVBoxLayout> <QWidget>)
set(PRELVO_CABECERAS_Test <QSignalSpy> <QtTest>)

# The Qt modules whose headers a group precompiles, in this order.
set(PRELVO_MODULOS_PRECOMPILADOS Core Sql Gui Widgets Test)

# Every target a target links, directly or through the libraries it links.
function(_prelvo_enlazados objetivo salida)
  set(vistos ${${salida}})
  set(pendientes ${objetivo})
  while(pendientes)
    list(POP_FRONT pendientes actual)
    if(NOT TARGET ${actual} OR actual IN_LIST vistos)
      continue()
    endif()
    list(APPEND vistos ${actual})
    get_target_property(tipo ${actual} TYPE)
    set(enlaces)
    if(NOT tipo STREQUAL "INTERFACE_LIBRARY")
      get_target_property(propios ${actual} LINK_LIBRARIES)
      if(propios)
        list(APPEND enlaces ${propios})
      endif()
    endif()
    get_target_property(publicos ${actual} INTERFACE_LINK_LIBRARIES)
    if(publicos)
      list(APPEND enlaces ${publicos})
    endif()
    foreach(enlace ${enlaces})
      if(NOT enlace MATCHES "^\\$<" AND TARGET ${enlace})
        list(APPEND pendientes ${enlace})
      endif()
    endforeach()
  endwhile()
  set(${salida} ${vistos} PARENT_SCOPE)
endfunction()

function(_prelvo_objetivos_de carpeta salida)
  get_property(objetivos DIRECTORY ${carpeta} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subcarpetas DIRECTORY ${carpeta} PROPERTY SUBDIRECTORIES)
  foreach(subcarpeta ${subcarpetas})
    _prelvo_objetivos_de(${subcarpeta} deAbajo)
    list(APPEND objetivos ${deAbajo})
  endforeach()
  set(${salida} ${objetivos} PARENT_SCOPE)
endfunction()

# Gives every C++ library and program of the tree its group's precompiled
# headers. Called once, after every target exists. A group's headers are
# compiled by the target that links the fewest others, so that no target it
# links has to wait for it (which would make a cycle).
function(prelvo_precompilar_cabeceras)
  _prelvo_objetivos_de(${CMAKE_SOURCE_DIR} objetivos)
  set(grupos)
  foreach(objetivo ${objetivos})
    get_target_property(tipo ${objetivo} TYPE)
    if(NOT tipo MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    set(enlazados)
    _prelvo_enlazados(${objetivo} enlazados)
    if(NOT Qt6::Core IN_LIST enlazados)
      continue()
    endif()
    set(grupo G)
    set(cabeceras)
    foreach(modulo ${PRELVO_MODULOS_PRECOMPILADOS})
      if(Qt6::${modulo} IN_LIST enlazados)
        string(APPEND grupo _${modulo})
        list(APPEND cabeceras ${PRELVO_CABECERAS_${modulo}})
      endif()
    endforeach()
    # Modules that bring compile definitions of their own but no headers here
    # still make a group apart.
    foreach(modulo PrintSupport Multimedia MultimediaWidgets Network)
      if(Qt6::${modulo} IN_LIST enlazados)
        string(APPEND grupo _${modulo})
      endif()
    endforeach()
    # Qt's test library defines the target's source and build folders, so its
    # users share headers only with targets of the same folder.
    if(Qt6::Test IN_LIST enlazados)
      get_target_property(fuentes ${objetivo} SOURCE_DIR)
      get_target_property(binarios ${objetivo} BINARY_DIR)
      string(MD5 carpetas "${fuentes};${binarios}")
      string(SUBSTRING ${carpetas} 0 8 carpetas)
      string(APPEND grupo _${carpetas})
    endif()
    list(LENGTH enlazados tamanio)
    if(NOT grupo IN_LIST grupos)
      list(APPEND grupos ${grupo})
      set(${grupo}_cabeceras ${cabeceras})
      set(${grupo}_anfitrion ${objetivo})
      set(${grupo}_tamanio ${tamanio})
    elseif(tamanio LESS ${grupo}_tamanio)
      set(${grupo}_anfitrion ${objetivo})
      set(${grupo}_tamanio ${tamanio})
    endif()
    list(APPEND ${grupo}_objetivos ${objetivo})
  endforeach()
  foreach(grupo ${grupos})
    target_precompile_headers(${${grupo}_anfitrion} PRIVATE ${${grupo}_cabeceras})
    foreach(objetivo ${${grupo}_objetivos})
      if(NOT objetivo STREQUAL ${${grupo}_anfitrion})
        target_precompile_headers(${objetivo} REUSE_FROM ${${grupo}_anfitrion})
      endif()
    endforeach()
  endforeach()
endfunction()
