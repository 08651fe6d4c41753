# Dependencies run one way: platform -> util -> grammar -> model -> readers
# -> loading -> project -> render -> layout window -> main window. Configuring fails when a library links
# something above it, directly or through another library. The export
# writers stand beside the readers: they take the model and the binary record
# codes, and only the layout window calls them.
#
# One type spans two floors on purpose: CellView's drawing entries
# (draw_layers, draw_texts, thumbnail and the rest) are declared on the
# model's CellView, so that they keep the names every reader of the model
# knows, but are defined in ls_render, which holds the canvases and the
# draw settings the model must not link. Their header,
# render/cell_view_drawing.h, is included only above the model; a library
# that calls them links ls_render like any other use of the renderer.

function(lithoscan_link_closure target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(links ${current} LINK_LIBRARIES)
    if(links)
      list(APPEND queue ${links})
    endif()
  endwhile()
  list(REMOVE_ITEM seen ${target})
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(lithoscan_forbid target)
  if(NOT TARGET ${target})
    return()
  endif()
  lithoscan_link_closure(${target} closure)
  foreach(forbidden ${ARGN})
    if(forbidden IN_LIST closure)
      message(FATAL_ERROR "${target} links ${forbidden}: dependencies must run one way")
    endif()
  endforeach()
endfunction()

set(lithoscan_gui Qt6::Gui Qt6::Widgets Qt6::PrintSupport ls_platform_gui ls_util_gui)
set(lithoscan_above_readers ls_loading ls_project ls_render ls_app ls_layout_window ls_export
    ls_rc_extraction)

lithoscan_forbid(ls_platform ls_util ${lithoscan_gui})
lithoscan_forbid(ls_util ls_grammar ls_model ${lithoscan_gui})
lithoscan_forbid(ls_grammar ls_model ${lithoscan_gui})
lithoscan_forbid(ls_model ls_gds_binary ls_gds_ascii ${lithoscan_above_readers} ${lithoscan_gui})
lithoscan_forbid(ls_gds_binary ls_gds_ascii ${lithoscan_above_readers} ${lithoscan_gui})
lithoscan_forbid(ls_gds_ascii ls_gds_binary ${lithoscan_above_readers} ${lithoscan_gui})
lithoscan_forbid(ls_loading ${lithoscan_above_readers} ${lithoscan_gui})
lithoscan_forbid(ls_dspf ls_model ${lithoscan_above_readers} ${lithoscan_gui})
lithoscan_forbid(ls_export ${lithoscan_above_readers} ${lithoscan_gui})
lithoscan_forbid(ls_project ls_render ls_app ls_layout_window ls_rc_extraction)
lithoscan_forbid(ls_render ls_app ls_layout_window ls_rc_extraction)
lithoscan_forbid(ls_rc_extraction ls_app ls_layout_window)
lithoscan_forbid(ls_layout_window ls_app)
