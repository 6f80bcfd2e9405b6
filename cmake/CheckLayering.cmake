# The folders of src/ form layers: a file includes headers of its own folder and of the folders
# below it, never of a folder beside or above it; the Qt-free folders include no Qt header.
# Run by CTest:  cmake -DSRC=<source dir>/src -P CheckLayering.cmake
#
#   rank  folder        what it holds
#     0   model         the case, its files and the shared helpers (Qt-free); its subfolders,
#                       such as model/filesafety, belong to it
#     1   engine        the calculations (Qt-free)
#     2   weather/core  weather files and location lists (Qt-free)
#     2   plot/core     plot data, axes and curves (Qt-free)
#     3   gui           the program's own Qt layer: dialogs, child windows, help contexts, printing
#     4   output        results windows, print sections and the print dialog
#     4   weather       the weather dialogs
#     5   plot          the plot windows and dialogs
#     6   app           the main window, the case document, the input windows and the commands
if(NOT SRC)
  message(FATAL_ERROR "usage: cmake -DSRC=<src folder> -P CheckLayering.cmake")
endif()

set(folders model engine weather/core plot/core gui output weather plot app)
set(rank_model 0)
set(rank_engine 1)
set(rank_weather/core 2)
set(rank_plot/core 2)
set(rank_gui 3)
set(rank_output 4)
set(rank_weather 4)
set(rank_plot 5)
set(rank_app 6)
set(qt_free model engine weather/core plot/core)

# The folder of a path relative to src/: the longest folder of the list it lies in.
function(folder_of path out)
  set(found "")
  foreach(f ${folders})
    string(LENGTH "${f}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL "${f}/")
      string(LENGTH "${found}" have)
      string(LENGTH "${f}" mine)
      if(mine GREATER have)
        set(found "${f}")
      endif()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
set(faults 0)
foreach(rel ${sources})
  folder_of("${rel}" own)
  if(own STREQUAL "")
    message(SEND_ERROR "${rel}: folder not in the layer table of CheckLayering.cmake")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  file(STRINGS "${SRC}/${rel}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(target "${CMAKE_MATCH_1}")
      folder_of("${target}" theirs)
      if(theirs STREQUAL "")
        continue() # a header beside the file, or a generated one
      endif()
      if(NOT theirs STREQUAL own AND NOT rank_${theirs} LESS rank_${own})
        message(SEND_ERROR "${rel}: includes \"${target}\" of ${theirs}/, which is not below ${own}/")
        math(EXPR faults "${faults} + 1")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*)")
      list(FIND qt_free "${own}" qtfree)
      if(NOT qtfree EQUAL -1)
        message(SEND_ERROR "${rel}: includes the Qt header <${CMAKE_MATCH_1}> in the Qt-free ${own}/")
        math(EXPR faults "${faults} + 1")
      endif()
    endif()
  endforeach()
endforeach()

list(LENGTH sources count)
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) break the layering of src/")
endif()
message(STATUS "Layering of ${count} files of src/ holds")
