// PLACEHOLDER: QRCalendarCtrl lives here.
