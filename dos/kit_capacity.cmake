# The capacity of KIT.COM, from the linker map of the probe (the kit linked
# with a one-page block and art of one page's 2,000 cells): what the code,
# data and stack take beyond that storage is fixed; each further page takes
# its record (4006 bytes), its page-columns byte, its working page (4000
# bytes) and its byte of PageColumns, and each further cell of art 2 bytes.
# The capacity chosen is the most cells that still fit below FFFCh (and a
# file within the 65,280 bytes DOS loads with the whole block), with the
# fewest pages that hold them. Writes OUT: the KIT_MAX_PAGES and
# KIT_MAX_CELLS of the real link.
#   cmake -DMAP=<KITPROBE.map> -DOUT=<kit_capacity.h> -P kit_capacity.cmake
file(READ ${MAP} map)
foreach(symbol __stack_top __file_end)
  if(NOT map MATCHES "0x([0-9a-fA-F]+)[ \t]+${symbol} = ")
    message(FATAL_ERROR "${MAP} gives no address of ${symbol}")
  endif()
  math(EXPR ${symbol} "0x${CMAKE_MATCH_1}")
endforeach()

set(top_limit 65532)    # FFFCh: the stack's top keeps ESP's upper half zero
set(file_limit 65280)   # FF00h bytes from offset 100h
set(slack 128)          # the arrays' alignment may differ from the probe's
set(best_pages 0)
set(best_cells 0)
foreach(pages RANGE 1 255)
  math(EXPR more "${pages} - 1")
  math(EXPR room "${top_limit} - ${slack} - ${__stack_top} - 8008 * ${more}")
  math(EXPR file_size "${__file_end} - 256 + 4007 * ${more}")
  if(room LESS 0 OR file_size GREATER file_limit)
    break()
  endif()
  math(EXPR cells "2000 + ${room} / 2")
  math(EXPR most "2000 * ${pages}")
  if(cells GREATER most)
    set(cells ${most})
  endif()
  if(cells GREATER best_cells)
    set(best_pages ${pages})
    set(best_cells ${cells})
  endif()
endforeach()
if(best_pages EQUAL 0)
  message(FATAL_ERROR "KIT.COM: the kit program leaves no room for one page in the 64 KB segment")
endif()
message(STATUS "KIT.COM holds ${best_pages} pages, ${best_cells} cells")
file(WRITE ${OUT}.new "// Made by dos/kit_capacity.cmake from the probe's linker map.\n#define KIT_MAX_PAGES ${best_pages}\n#define KIT_MAX_CELLS ${best_cells}L\n")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
