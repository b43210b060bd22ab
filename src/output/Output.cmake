# src/output, the library vermilion_output (no widgets here): picture export
# with its encoders, the vector documents, production output (1-bit
# pictures, cut outlines through Clipper) and the clipboard copy, over the
# renderer.
find_package(JPEG REQUIRED)
find_package(GIF 5 REQUIRED)
find_package(PNG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(IMAGEQUANT REQUIRED IMPORTED_TARGET imagequant)
pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET libqpdf)
pkg_check_modules(POLYCLIPPING REQUIRED IMPORTED_TARGET polyclipping)

add_library(vermilion_output STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ClipboardCopy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportProgress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GifEncoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GifPalette.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BmpEncoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DxfWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HpglWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InkOutlines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InkRecorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClipperWork.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MonoPicture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutlineSvgWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProductionExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JpegEncoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OpaqueRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureEncoders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RasterPicture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RasterPicture.h
  ${CMAKE_CURRENT_LIST_DIR}/PdfPageBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PngBands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PngCompression.h
  ${CMAKE_CURRENT_LIST_DIR}/PngEncoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VectorExport.cpp
)
target_include_directories(vermilion_output PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vermilion_output PUBLIC vermilion_render Qt6::Svg)
target_link_libraries(vermilion_output PRIVATE JPEG::JPEG GIF::GIF PkgConfig::IMAGEQUANT PkgConfig::QPDF PkgConfig::POLYCLIPPING PNG::PNG)
# qpdf 11: its smart pointers are std::shared_ptr throughout.
target_compile_definitions(vermilion_output PRIVATE POINTERHOLDER_TRANSITION=4)

# qpdf 11.3's JSON.hh keeps a std::vector of a class that is still being
# defined, which clang rejects in C++20 mode (g++ takes it): under clang the
# files that include qpdf's headers are compiled as C++17.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/PdfPageBox.cpp PROPERTIES COMPILE_OPTIONS -std=c++17)
endif()
