# Two layers of libraries. A logic library (src/<subsystem>/) holds files, records, the counting
# and the FTP protocol on Qt Core (and Qt Network); a view library (src/<subsystem>/view/, src/ui,
# src/shell) holds what shows and edits. Logic never reaches a widget: a Widgets or Gui header
# stops its compile (the guard headers in logic-guard/ come first on its include path), and a
# Widgets, Gui or view library anywhere in its link closure stops the configure
# (tevrin_check_layers, called once every target exists).

set(TEVRIN_LOGIC_GUARD_DIR ${CMAKE_CURRENT_LIST_DIR}/logic-guard)

# `target` must stay free of widgets, and so must everything it links.
function(tevrin_keep_logic target)
  # Qt's parent include folder would otherwise resolve <QtWidgets/QWidget> without Widgets linked.
  target_include_directories(${target} BEFORE PRIVATE ${TEVRIN_LOGIC_GUARD_DIR})
  set_property(GLOBAL APPEND PROPERTY TEVRIN_LOGIC_TARGETS ${target})
endfunction()

# `target` shows or edits something: no logic target may link it.
function(tevrin_mark_view target)
  set_property(GLOBAL APPEND PROPERTY TEVRIN_VIEW_TARGETS ${target})
endfunction()

# The static library tevrin_<name> of every source in the calling folder (not below it).
# tevrin_library(<name> LOGIC|VIEW DEPENDS <libraries>...)
function(tevrin_library name layer)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(tevrin_${name} STATIC ${sources})
  target_include_directories(tevrin_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(tevrin_${name} PUBLIC ${ARG_DEPENDS})
  if(layer STREQUAL "LOGIC")
    tevrin_keep_logic(tevrin_${name})
  elseif(layer STREQUAL "VIEW")
    tevrin_mark_view(tevrin_${name})
  else()
    message(FATAL_ERROR "tevrin_library(${name}): the layer is LOGIC or VIEW, not '${layer}'")
  endif()
endfunction()

# Fails the configure, naming the chain, when `target` links Qt Widgets, Qt Gui or a view library.
function(_tevrin_check_logic_target target views)
  set(queue ${target})
  set(seen "")
  string(MAKE_C_IDENTIFIER "${target}" id)
  set(chain_${id} "${target}")
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    string(MAKE_C_IDENTIFIER "${current}" id)
    set(chain "${chain_${id}}")
    if(current IN_LIST views OR current MATCHES "(^|[^A-Za-z])Qt6?(::)?(Widgets|Gui)(Private)?([^A-Za-z]|$)")
      message(FATAL_ERROR
        "${target} is a logic library (Qt Core and Network only), yet it links ${current}:\n  ${chain}\n"
        "Move what needs widgets into a view library (src/<subsystem>/view), or hand the logic an "
        "interface or a callback that the view implements.")
    endif()
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    set(links "")
    if(aliased)
      set(links ${aliased})
    else()
      get_target_property(direct ${current} LINK_LIBRARIES)
      get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
      foreach(list_name direct interface)
        if(${list_name})
          list(APPEND links ${${list_name}})
        endif()
      endforeach()
    endif()
    foreach(link IN LISTS links)
      # A static library passes its private links on as $<LINK_ONLY:...>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" link "${link}")
      string(MAKE_C_IDENTIFIER "${link}" link_id)
      if(NOT DEFINED chain_${link_id})
        set(chain_${link_id} "${chain} -> ${link}")
      endif()
      list(APPEND queue "${link}")
    endforeach()
  endwhile()
endfunction()

function(tevrin_check_layers)
  get_property(logic GLOBAL PROPERTY TEVRIN_LOGIC_TARGETS)
  get_property(views GLOBAL PROPERTY TEVRIN_VIEW_TARGETS)
  foreach(target IN LISTS logic)
    _tevrin_check_logic_target(${target} "${views}")
  endforeach()
endfunction()
