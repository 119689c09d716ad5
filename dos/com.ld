/* A tiny-model .COM program: one segment for code, data, .bss and stack,
   loaded by DOS at offset 100h behind the program segment prefix. The file
   holds everything up to the end of .data (and of a kit program's data
   block); .bss and the stack follow it in memory and are set up by start.S. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

StackSize = 0x1000;

SECTIONS
{
    . = 0x100;
    .text : {
        KEEP(*(.start))
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .init_array : {
        __init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) SORT_BY_INIT_PRIORITY(.ctors.*)))
        KEEP(*(.init_array .ctors))
        __init_array_end = .;
    }
    .data : { *(.data .data.*) }
    /* A kit program's data block ends the file, so that a made program's
       file can end after the records its art uses. */
    .kitblock : { KEEP(*(.kitblock)) }
    __file_end = .;

    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*)
        *(COMMON)
        __bss_end = .;
    }
    . = ALIGN(4);
    . = . + StackSize;
    __stack_top = .;

    /DISCARD/ : {
        *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr)
        *(.fini_array .fini_array.* .dtors .dtors.*)
    }
}

/* The stack's top must stay below 10000h so that ESP's upper half is zero. */
ASSERT(__stack_top <= 0xFFFC, "program, data, .bss and stack do not fit in one 64 KB segment")
ASSERT(__file_end - 0x100 <= 0xFF00, "the .COM file is over the 65,280 bytes that DOS loads")
