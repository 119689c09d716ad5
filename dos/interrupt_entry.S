// Interrupt entries for services written in C++. An interrupt can come while
// DS, ES and SS belong to anybody (the BIOS, DOS, another program's handler)
// and while the upper halves of ESP and the other registers hold anything.
// Each entry therefore saves all 32-bit general registers, DS and ES, moves
// to a stack of its own in the program's segment with DS = ES = SS = CS and a
// clear direction flag, calls its service, puts everything back and returns
// with a 16-bit iret, which also restores the flags. The entries are not
// re-entrant: the interrupt cleared IF and the services do not set it.

        .code16
        .text

.macro INTERRUPT_ENTRY slot
        .globl DosInterruptEntry\slot
DosInterruptEntry\slot:
        pushw $(\slot * 4)
        jmp InterruptCommon
.endm

        INTERRUPT_ENTRY 0
        INTERRUPT_ENTRY 1

InterruptCommon:
        pushw %ds
        pushw %es
        pushal
        movw %sp, %bp
        movw 36(%bp), %bx       // the slot's offset in DosInterruptServices
        movw %cs, %ax
        movw %ax, %ds
        movw %ax, %es
        movl %esp, InterruptedStack
        movw %ss, InterruptedStack + 4
        movw %ax, %ss           // no interrupt between these two moves
        movl $ServiceStackTop, %esp
        cld
        calll *DosInterruptServices(%bx)
        lssl InterruptedStack, %esp
        popal
        popw %es
        popw %ds
        addw $2, %sp            // the slot; iret restores the flags
        iret

        .globl DosInterruptServices
        .bss
        .balign 4
DosInterruptServices:
        .space 4 * 2
InterruptedStack:
        .space 6
        .balign 4
        .space 256
ServiceStackTop:
