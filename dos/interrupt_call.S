// INT 10h, 16h and 21h (pc::VideoService, KeyboardService and DosService in
// platform/pc_services.h) with the registers of a pc::Registers, called from
// the compiler's 16-bit code: calll pushed a 4-byte return address, the one
// argument (the address of the registers, in DS) follows it, and EBX, ESI,
// EDI, EBP, DS and ES must come back as they were, with the direction flag
// clear.
//
// pc::Registers: ax 0, bx 2, cx 4, dx 6, si 8, di 10, bp 12, ds 14, es 16,
// flags 18.

        .code16
        .text

.macro CALL_INTERRUPT vector
        .globl DosCallInterrupt\vector
DosCallInterrupt\vector:
        pushl %ebp
        pushl %esi
        pushl %edi
        pushl %ebx
        pushw %ds
        pushw %es
        movw %sp, %bp
        movw 24(%bp), %bx       // the registers' address
        pushw %bx               // kept for the results
        movw 0(%bx), %ax
        movw 4(%bx), %cx
        movw 6(%bx), %dx
        movw 8(%bx), %si
        movw 10(%bx), %di
        movw 12(%bx), %bp
        movw 16(%bx), %es
        pushw 2(%bx)
        movw 14(%bx), %ds
        popw %bx
        int $0x\vector
        pushfw
        pushw %ds
        pushw %bx
        pushw %bp
        movw %sp, %bp           // bp 0, bx 2, ds 4, flags 6, address 8
        pushw %cs               // a .COM program's data is in its code segment
        popw %ds
        movw 8(%bp), %bx
        movw %ax, 0(%bx)
        movw %cx, 4(%bx)
        movw %dx, 6(%bx)
        movw %si, 8(%bx)
        movw %di, 10(%bx)
        movw %es, 16(%bx)
        movw 0(%bp), %ax
        movw %ax, 12(%bx)
        movw 2(%bp), %ax
        movw %ax, 2(%bx)
        movw 4(%bp), %ax
        movw %ax, 14(%bx)
        movw 6(%bp), %ax
        movw %ax, 18(%bx)
        addw $10, %sp
        popw %es
        popw %ds
        popl %ebx
        popl %edi
        popl %esi
        popl %ebp
        cld
        retl
.endm

        CALL_INTERRUPT 10
        CALL_INTERRUPT 16
        CALL_INTERRUPT 21
