# The document: the design being edited and its history, the field texts in
# the interface's language, the words of an undo step, and the render service
# that runs renders and long tasks off the window's thread. Qt Core and Qt
# Gui (QUndoStack), never widgets.
add_library(vermilion_document STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DesignChangeText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesignChangeText.h
  ${CMAKE_CURRENT_LIST_DIR}/DesignDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesignDocument.h
  ${CMAKE_CURRENT_LIST_DIR}/FieldTexts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FieldTexts.h
  ${CMAKE_CURRENT_LIST_DIR}/RenderService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderService.h
)
target_include_directories(vermilion_document PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vermilion_document PUBLIC vermilion_render Qt6::Gui)
