# Digital signatures: PAdES signatures written as appended revisions, their
# verification and time stamps (OpenSSL 3, qpdf; no widgets).
find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)
find_package(Qt6 REQUIRED COMPONENTS Network)
add_library(vermilion_sign STATIC
  sign/ByteRangeGap.cpp
  sign/CertificateUse.cpp
  sign/CmsSignature.cpp
  sign/HttpFetch.cpp
  sign/LongTermUpdates.cpp
  sign/OpenSslSupport.cpp
  sign/PdfSigner.cpp
  sign/RegularFile.cpp
  sign/RevisionAnalysis.cpp
  sign/RevisionChain.cpp
  sign/SignatureExtension.cpp
  sign/SignatureField.cpp
  sign/EmbeddedRevocation.cpp
  sign/SignatureVerifier.cpp
  sign/SigningChoice.cpp
  sign/SigningIdentity.cpp
  sign/TimeStampClient.cpp
  sign/TimeStampToken.cpp
  sign/ValidationData.cpp
)
target_include_directories(vermilion_sign PUBLIC sign)
target_link_libraries(vermilion_sign PUBLIC vermilion_stamp Qt6::Core Qt6::Network OpenSSL::Crypto PkgConfig::QPDF)
target_compile_definitions(vermilion_sign PRIVATE POINTERHOLDER_TRANSITION=4)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # See output/Output.cmake: qpdf's headers and clang's C++20 mode.
  set_source_files_properties(sign/ByteRangeGap.cpp sign/PdfSigner.cpp sign/SignatureField.cpp
    sign/EmbeddedRevocation.cpp sign/SignatureVerifier.cpp sign/RevisionAnalysis.cpp sign/RevisionChain.cpp sign/LongTermUpdates.cpp sign/SignatureExtension.cpp PROPERTIES COMPILE_OPTIONS -std=c++17)
endif()
