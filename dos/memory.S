// The two library routines the compiler may call on its own: memcpy and
// memset, with the calling convention of its 16-bit code (4-byte return
// address and arguments; EBX, ESI, EDI and EBP kept; DS = ES).

        .code16
        .text

        .globl memcpy
memcpy:                         // void* memcpy(void* to, const void* from, size_t count)
        pushl %esi
        pushl %edi
        movl 12(%esp), %edi
        movl 16(%esp), %esi
        movl 20(%esp), %ecx
        movl %edi, %eax
        addr32 rep movsb
        popl %edi
        popl %esi
        retl

        .globl memset
memset:                         // void* memset(void* to, int value, size_t count)
        pushl %edi
        movl 8(%esp), %edi
        movl 12(%esp), %eax
        movl 16(%esp), %ecx
        movl %edi, %edx
        addr32 rep stosb
        movl %edx, %eax
        popl %edi
        retl
