#include "app/Companions.h"

#include "app/frmRadioID.h"
#include "app/frmSolvenar.h"
#include "app/frmSplash.h"
#include "receiver/ReceiverLink.h"

#include <QLabel>

namespace solvenar {

Companions::Companions(frmSolvenar &main)
    : m_main(main)
{
    // About: the splash, which closes itself.
    m_main.hooks().about = [] { (new frmSplash)->show(); };
    // My Radio ID: the receiver's radio ID, asked again when the start-up read none.
    m_main.hooks().radioID = [this] {
        frmRadioID box(&m_main);
        box.lblID->setText(m_main.receiverLink() ? m_main.receiverLink()->pcrRadioID() : m_main.RadioID());
        box.exec();
    };
}

Companions::~Companions() = default;

} // namespace solvenar
