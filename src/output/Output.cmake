# Sources of src/output, part of vermilion_render (no widgets here).
target_sources(vermilion_render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PictureExport.cpp
)
