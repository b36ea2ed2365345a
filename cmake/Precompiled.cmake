# Precompiled headers, built once and shared by every library, test and benchmark (REUSE_FROM).
#
# Four small donor libraries build them: core (the standard library, Qt Core, QCoro, nlohmann and
# the project's record, enumeration, JSON, log and provider headers that most units include), gui
# (core plus Qt Gui, Qml and Quick), and each of these with GoogleTest and GoogleMock for the tests.
# A target reuses the one that matches what it links. Every unit still includes what it uses: the
# build without precompiled headers (QUELLORY_PCH=OFF, and any g++ build) must compile too.
#
# Sharing needs the same optimisation and code-generation flags and no macro defined differently:
# those options are set for the whole tree, never per target or per file, and a per-target macro
# (QT_TESTCASE_BUILDDIR, QUELLORY_BINARY_DIR) is never defined in a donor.

# The project's own headers here are the stable ones nearly every unit includes: an edit to one of
# them rebuilds everything, as it did before.
set(QUELLORY_PCH_PROJECT_HEADERS
  platform/json/json.h platform/log/log.h platform/async/scheduler.h platform/providers/providers.h
  core/types/enums.h core/model/record.h core/model/record_json.h core/model/tasks_notes.h
  core/model/organisation.h core/model/habits_goals_calendar.h core/model/statistics_account.h
  core/model/knowledge_chat.h core/model/people_links.h)
list(TRANSFORM QUELLORY_PCH_PROJECT_HEADERS PREPEND ${PROJECT_SOURCE_DIR}/)
set(QUELLORY_PCH_CORE_HEADERS
  <algorithm> <array> <chrono> <cmath> <concepts> <coroutine> <cstddef> <cstdint> <deque>
  <exception> <functional> <limits> <map> <memory> <mutex> <optional> <set> <stdexcept> <string>
  <string_view> <tuple> <type_traits> <unordered_map> <utility> <variant> <vector>
  <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QElapsedTimer> <QFile> <QFileInfo>
  <QHash> <QList> <QObject> <QPointer> <QRegularExpression> <QSet> <QString> <QStringList>
  <QTimer> <QUrl> <QUuid> <QVariant> <QVariantMap>
  <QCoro/QCoroTask>
  <nlohmann/json.hpp>
  ${QUELLORY_PCH_PROJECT_HEADERS})
set(QUELLORY_PCH_GUI_HEADERS
  <QColor> <QGuiApplication> <QQmlComponent> <QQmlContext> <QQmlEngine> <QQuickItem>
  <QQuickWindow> <QtQml/qqml.h> <QtQml/qqmlregistration.h>)
set(QUELLORY_PCH_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h>)

# Clang only: it reads a precompiled header lazily, so one header set serves small and large units
# alike, and it refuses (rather than silently ignores) a header built with other flags.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  option(QUELLORY_PCH "Share precompiled headers across targets" ON)
else()
  option(QUELLORY_PCH "Share precompiled headers across targets" OFF)
endif()

function(quellory_pch_donor name)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPS" ${ARGN})
  # The donor's one source names its headers, so that a change to the list rewrites it; the header
  # is rebuilt from it (CMake does not rebuild a precompiled header whose list alone changed).
  set(source ${PROJECT_BINARY_DIR}/pch/${name}.cpp)
  list(JOIN ARG_HEADERS "\n//   " listed)
  file(CONFIGURE OUTPUT ${source} CONTENT "// The donor of a shared precompiled header of:\n//   ${listed}\n")
  add_library(${name} STATIC ${source})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${QUELLORY_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${name}.dir/cmake_pch.hxx.cxx
    TARGET_DIRECTORY ${name} PROPERTIES OBJECT_DEPENDS ${source})
  # Without its build time stamped inside, ccache can hash the header by content.
  target_compile_options(${name} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
endfunction()

if(QUELLORY_PCH)
  set(core_deps Qt6::Core QCoro6::Core nlohmann_json::nlohmann_json)
  set(gui_deps ${core_deps} Qt6::Gui Qt6::Qml Qt6::Quick)
  quellory_pch_donor(quellory_pch_core HEADERS ${QUELLORY_PCH_CORE_HEADERS} DEPS ${core_deps})
  quellory_pch_donor(quellory_pch_gui
    HEADERS ${QUELLORY_PCH_CORE_HEADERS} ${QUELLORY_PCH_GUI_HEADERS} DEPS ${gui_deps})
  if(QUELLORY_BUILD_TESTS)
    find_package(GTest REQUIRED)
    quellory_pch_donor(quellory_pch_core_test
      HEADERS ${QUELLORY_PCH_CORE_HEADERS} ${QUELLORY_PCH_TEST_HEADERS}
      DEPS ${core_deps} GTest::gtest GTest::gmock)
    quellory_pch_donor(quellory_pch_gui_test
      HEADERS ${QUELLORY_PCH_CORE_HEADERS} ${QUELLORY_PCH_GUI_HEADERS} ${QUELLORY_PCH_TEST_HEADERS}
      DEPS ${gui_deps} GTest::gtest GTest::gmock)
  endif()
endif()

# quellory_use_pch(<target> [GUI] [TEST]): the target compiles with the matching shared header.
function(quellory_use_pch target)
  get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  if(NOT QUELLORY_PCH OR reused)
    return()
  endif()
  cmake_parse_arguments(ARG "GUI;TEST" "" "" ${ARGN})
  set(donor quellory_pch_core)
  if(ARG_GUI)
    set(donor quellory_pch_gui)
  endif()
  if(ARG_TEST)
    set(donor ${donor}_test)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${donor})
  # The shared header declares the JSON type that platform/json compiles once (json.h).
  if(NOT target STREQUAL "quellory_platform_json")
    target_link_libraries(${target} PRIVATE quellory_platform_json)
  endif()
endfunction()
