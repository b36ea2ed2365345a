# Build helpers shared by every folder of the project.

# g++ 12 at -O2 and above reports the std::map and std::set copies that provider states hold in a
# std::optional as maybe-uninitialized, and std::string concatenations inlined into the tests as
# overlapping copies (-Wrestrict): known false positives of its inliner; Debug builds keep both checks.
# clang with libstdc++ 12 reports the library's own std::get_temporary_buffer (inside std::stable_sort)
# as deprecated wherever a stable sort is instantiated.
set(QUELLORY_GNU_OPTIMISED $<AND:$<CXX_COMPILER_ID:GNU>,$<CONFIG:Release,RelWithDebInfo>>)
set(QUELLORY_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers
    $<${QUELLORY_GNU_OPTIMISED}:-Wno-maybe-uninitialized> $<${QUELLORY_GNU_OPTIMISED}:-Wno-restrict>
    $<$<CXX_COMPILER_ID:Clang>:-Wno-deprecated-declarations>)

include(${CMAKE_CURRENT_LIST_DIR}/Precompiled.cmake)

# Whether a dependency list names a Qt module of the GUI stack (such targets use the GUI
# precompiled header).
function(quellory_uses_gui out)
  set(${out} FALSE PARENT_SCOPE)
  foreach(dep ${ARGN})
    if(dep MATCHES "^Qt6::(Gui|Qml|Quick|QuickControls2)$")
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# quellory_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A static library whose headers are included as "<folder>/<file>.h" from the repository root.
function(quellory_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${QUELLORY_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  quellory_uses_gui(gui ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  if(gui)
    quellory_use_pch(${name} GUI)
  else()
    quellory_use_pch(${name})
  endif()
endfunction()

# quellory_feature_public(<feature> [LIBRARIES ...] [QML_MODULES ...])
# What the other features may link of one feature (docs/DEVELOPING.md, "Features and layers"):
# quellory_features_<feature>_public, made here, stands for LIBRARIES, every library behind a header
# in its public/ (they hold the feature's insides too, which stay its own); QML_MODULES names the QML
# modules (and plugins) that other features' QML modules import and link as they are. The include
# check reads both lists.
function(quellory_feature_public feature)
  cmake_parse_arguments(ARG "" "" "LIBRARIES;QML_MODULES" ${ARGN})
  if(ARG_LIBRARIES)
    add_library(quellory_features_${feature}_public INTERFACE)
    target_link_libraries(quellory_features_${feature}_public INTERFACE ${ARG_LIBRARIES})
  endif()
endfunction()

# quellory_feature_module(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# What one feature adds to a window (ui/pages/feature_module.h), as a library like any other; the
# application links every module declared so (app/CMakeLists.txt), and lists it in feature_modules.cpp.
function(quellory_feature_module name)
  quellory_library(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY QUELLORY_FEATURE_MODULES ${name})
endfunction()

# The subsystems whose tests read, write or show dates. Their programs run once more in each zone
# below (east of UTC, with daylight saving, west of UTC), as "<program>.<suffix>" with the same
# label: a test that passes only in UTC usually hides a day that moves on the wire or on screen.
set(QUELLORY_ZONED_LABELS s1 s5 s8 s9 s10)
set(QUELLORY_TEST_ZONES "tokyo=Asia/Tokyo" "berlin=Europe/Berlin" "los_angeles=America/Los_Angeles")
set(QUELLORY_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QUICK_BACKEND=software;QT_LOGGING_RULES=*.debug=false")

# quellory_test(<name> LABEL <label> SOURCES ... [DEPS ...] [GUI] [OWN_BUS <gtest filter>])
# A GoogleTest program run under CTest with the offscreen platform. GUI tests get a QGuiApplication,
# the others a QCoreApplication; both come from tests/support. OWN_BUS: see quellory_register_tests.
function(quellory_test name)
  cmake_parse_arguments(ARG "GUI" "LABEL;OWN_BUS" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_LABEL)
    message(FATAL_ERROR "quellory_test(${name}) needs a LABEL")
  endif()
  set(gui_flag)
  if(ARG_GUI)
    set(gui_flag GUI)
  endif()
  quellory_test_program(${name} ${gui_flag} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS})
  set(own_bus_option)
  if(ARG_OWN_BUS)
    set(own_bus_option OWN_BUS ${ARG_OWN_BUS})
  endif()
  quellory_register_tests(${name} LABEL ${ARG_LABEL} ${own_bus_option})
endfunction()

# quellory_test_program(<name> SOURCES ... [DEPS ...] [GUI])
# Builds a GoogleTest program without registering its cases: programs that carry the cases of
# several labels (see quellory_register_tests) start from this.
function(quellory_test_program name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${QUELLORY_WARNINGS})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE quellory_test_gui_main)
  else()
    target_link_libraries(${name} PRIVATE quellory_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  quellory_uses_gui(gui ${ARG_DEPS})
  if(ARG_GUI OR gui)
    quellory_use_pch(${name} GUI TEST)
  else()
    quellory_use_pch(${name} TEST)
  endif()
endfunction()

# The command-line argument that runs only the cases `filter` selects; none for an empty filter.
function(quellory_gtest_filter_argument out filter)
  if(filter)
    set(${out} --gtest_filter=${filter} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# quellory_register_tests(<program> LABEL <label> [AS <name>] [FILTER <gtest filter>]
#                         [OWN_BUS <gtest filter>])
# Registers the cases of a test program (those FILTER selects, all by default) with CTest, one entry
# per case. The whole-program runs in each zone are named "<name>.<suffix>" (<name> defaults to the
# program's). The cases OWN_BUS selects own well-known names on the session bus (a notification
# server of their own) or need a bus with no service on it: they run together in one entry on a
# private bus (quellory_session_bus_test), never on the test run's shared one.
function(quellory_register_tests program)
  cmake_parse_arguments(ARG "" "LABEL;AS;FILTER;OWN_BUS" "" ${ARGN})
  set(name ${program})
  if(ARG_AS)
    set(name ${ARG_AS})
  endif()
  if(ARG_OWN_BUS)
    quellory_session_bus_test(${name} ${ARG_LABEL} PROGRAM ${program} FILTER ${ARG_OWN_BUS})
    if(NOT ARG_FILTER)
      set(ARG_FILTER "*")
    endif()
    set(ARG_FILTER "${ARG_FILTER}-${ARG_OWN_BUS}")
  endif()
  set(filter_option)
  if(ARG_FILTER)
    set(filter_option TEST_FILTER ${ARG_FILTER})
  endif()
  quellory_gtest_filter_argument(filter_argument "${ARG_FILTER}")
  gtest_discover_tests(${program}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    ${filter_option}
    PROPERTIES LABELS ${ARG_LABEL}
               ENVIRONMENT "${QUELLORY_TEST_ENVIRONMENT}"
               TIMEOUT 120)
  # One entry per zone runs the whole program in one process: a start per case, as the entries
  # above have, would more than double the suite's run time for the zones alone.
  if(ARG_LABEL IN_LIST QUELLORY_ZONED_LABELS)
    foreach(zone ${QUELLORY_TEST_ZONES})
      string(REPLACE "=" ";" zone_parts "${zone}")
      list(GET zone_parts 0 suffix)
      list(GET zone_parts 1 tz)
      add_test(NAME ${name}.${suffix} COMMAND ${program} ${filter_argument})
      set_tests_properties(${name}.${suffix} PROPERTIES
        LABELS ${ARG_LABEL}
        ENVIRONMENT "TZ=${tz};${QUELLORY_TEST_ENVIRONMENT}"
        TIMEOUT 300)
    endforeach()
  endif()
endfunction()

# quellory_session_bus_test(<name> <label> [PROGRAM <program>] [FILTER <gtest filter>])
# Runs a test program (<name> unless PROGRAM names another) once more, whole or the cases FILTER
# selects, on a private session bus (dbus-run-session); its cases that need a session bus skip in
# the plain run.
function(quellory_session_bus_test name label)
  cmake_parse_arguments(ARG "" "PROGRAM;FILTER" "" ${ARGN})
  set(program ${name})
  if(ARG_PROGRAM)
    set(program ${ARG_PROGRAM})
  endif()
  quellory_gtest_filter_argument(filter_argument "${ARG_FILTER}")
  find_program(QUELLORY_DBUS_RUN_SESSION dbus-run-session)
  if(QUELLORY_DBUS_RUN_SESSION)
    add_test(NAME ${name}.underPrivateSessionBus
             COMMAND ${QUELLORY_DBUS_RUN_SESSION} -- $<TARGET_FILE:${program}> ${filter_argument})
    set_tests_properties(${name}.underPrivateSessionBus PROPERTIES
      LABELS ${label}
      ENVIRONMENT "${QUELLORY_TEST_ENVIRONMENT}"
      TIMEOUT 180)
  endif()
endfunction()

# quellory_benchmark(<name> SOURCES ... [DEPS ...])
function(quellory_benchmark name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${QUELLORY_WARNINGS})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE quellory_bench_gui_main ${ARG_DEPS})
  else()
    target_link_libraries(${name} PRIVATE quellory_bench_main ${ARG_DEPS})
  endif()
  quellory_use_pch(${name} GUI)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()

# quellory_qml_logo(<target> <uri path>): puts the application logo next to a QML module's files
# (under /qt/qml/<uri path>), so its QML finds the picture as Qt.resolvedUrl("logo.png").
function(quellory_qml_logo target uri_path)
  qt_add_resources(${target} "${target}_logo"
    PREFIX /qt/qml/${uri_path}
    BASE ${PROJECT_SOURCE_DIR}/app/assets/images
    FILES ${PROJECT_SOURCE_DIR}/app/assets/images/logo.png)
endfunction()

# quellory_finish_qml_modules(): called once, after every folder is added. Every QML module's own
# C++ (type registrations, moc output) reuses the GUI precompiled header. The QML cache is bytecode
# only, in every build: the application users run and the one the tests check run the same QML.
# Qt 6.4's QML compiler, left to turn bindings and functions into C++, got some of them wrong (a
# month picker without its days, a dropdown without its value), and it bought no faster start-up
# and at most a few tens of milliseconds on Today's first frame (docs/DEVELOPING.md, "QML").
function(quellory_finish_qml_modules)
  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(uri ${target} QT_QML_MODULE_URI)
      if(NOT uri)
        continue()
      endif()
      quellory_use_pch(${target} GUI)
      set_property(TARGET ${target} APPEND PROPERTY QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
    endforeach()
  endwhile()
endfunction()
