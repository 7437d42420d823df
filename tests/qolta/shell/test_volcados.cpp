// The program's process writes no core file and cannot be dumped by another
// process of the same user: checked in a child of its own, so that the tests
// themselves keep their core files.
#include "shell/volcados.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(Volcados, ElProcesoNoDejaNucleoNiSePuedeVolcar) {
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        // Start from a process that would dump, as far as the hard limit lets it.
        rlimit limite{};
        getrlimit(RLIMIT_CORE, &limite);
        limite.rlim_cur = limite.rlim_max;
        setrlimit(RLIMIT_CORE, &limite);
        prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);

        const bool hecho = qolta::DesactivarVolcadosDeMemoria();
        getrlimit(RLIMIT_CORE, &limite);
        const bool sinNucleo = limite.rlim_cur == 0 && limite.rlim_max == 0;
        const bool noVolcable = prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0;
        _exit(hecho && sinNucleo && noVolcable ? 0 : 1);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0);
}
