# lld links the large test and program binaries with debug information in a
# fraction of GNU ld's time, in every build of `make test`; links are never
# cached. Without lld the compiler's default linker is used.
option(VZ_USE_LLD "Link with lld where it is installed" ON)
if(VZ_USE_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=lld" VZ_HAVE_LLD)
  if(VZ_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
