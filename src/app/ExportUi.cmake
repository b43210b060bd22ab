# The widget side of the picture export: the save-picture file dialog, the
# error box, and the window's one progress runner (ProgressWork: work off the
# window's thread behind a progress dialog), which writes pictures
# (ExportRunner) and does the stamping, signing and printing work of the
# desktop program. The desktop program links it and calls SaveSealPicture
# with them.
add_library(vermilion_export_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DialogPopups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportRunner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportRunner.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgressWork.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressWork.h
  ${CMAKE_CURRENT_LIST_DIR}/SavePictureDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SavePictureDialog.h
)
target_include_directories(vermilion_export_ui PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vermilion_export_ui PUBLIC vermilion_output vermilion_document Qt6::Widgets)
