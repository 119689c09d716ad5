// Start-up of a .COM program. DOS loads the file at offset 100h of a segment
// and enters it there with CS = DS = ES = SS; it does not clear the memory
// past the file. This sets a stack of the program's own whose 32-bit upper
// half is zero (the compiler's 16-bit code addresses the stack through ESP),
// clears .bss, runs the static initialisers and calls the program.

        .code16
        .section .start, "ax"
        .globl _start
_start:
        cli
        movw %cs, %ax
        movw %ax, %ds
        movw %ax, %es
        movw %ax, %ss
        movl $__stack_top, %esp
        sti
        cld

        movw $__bss_start, %di
        movw $__bss_end, %cx
        subw %di, %cx
        xorb %al, %al
        rep stosb

        movw $__init_array_start, %si
1:      cmpw $__init_array_end, %si
        jae 2f
        calll *(%si)
        addw $4, %si
        jmp 1b
2:      calll DosProgramMain
3:      hlt
        jmp 3b
